#include "monitor/input/InputEngine.h"

#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "monitor/input/ActionPlayer.h"
#include "monitor/input/MotionScale.h"
#include "settings/WindowsKeyboardLayout.h"

namespace monitor {

namespace {

// dwExtraInfo of every event the engine sends: its own input passes the hook untouched.
constexpr ULONG_PTR kInjectedTag = 0x54687279;  // "Thry"

// Start waits this long at most for the player thread to take the first profile.
constexpr DWORD kPlayerStartMs = 5000;

// What the hook hands to the player thread.
struct HookEvent {
    enum class Kind : std::uint8_t { Press, Release, Move } kind;
    std::int8_t record;
    std::int32_t x, y;  // Move: the pointer's new place in screen pixels
};

// One writer (the hook thread), one reader (the player thread), no lock.
class EventRing {
public:
    bool push(const HookEvent& event) {
        const std::uint32_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) >= kSize) return false;
        m_events[head % kSize] = event;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }
    bool pop(HookEvent& event) {
        const std::uint32_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire)) return false;
        event = m_events[tail % kSize];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::uint32_t kSize = 1024;
    std::array<HookEvent, kSize> m_events{};
    std::atomic<std::uint32_t> m_head{0};
    std::atomic<std::uint32_t> m_tail{0};
};

// A motion factor in one word, so the hook reads it without a lock.
std::uint64_t packFactor(const MotionFactor& f) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(f.numeratorX)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(f.numeratorY)) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(f.denominator)) << 32;
}
MotionFactor unpackFactor(std::uint64_t word) {
    MotionFactor f;
    f.numeratorX = static_cast<std::int32_t>(word & 0xFFFF);
    f.numeratorY = static_cast<std::int32_t>(word >> 16 & 0xFFFF);
    f.denominator = static_cast<std::int32_t>(word >> 32 & 0xFFFF);
    if (f.denominator == 0) f = MotionFactor{};
    return f;
}

std::uint64_t nowMicroseconds() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart / frequency * 1000000 +
                                      counter.QuadPart % frequency * 1000000 / frequency);
}

bool extendedKey(int virtualKey) {
    switch (virtualKey) {
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_NUMLOCK:
        case VK_DIVIDE:
        case VK_SNAPSHOT:
            return true;
        default:
            return virtualKey >= VK_BROWSER_BACK && virtualKey <= VK_LAUNCH_APP2;
    }
}

INPUT keyInput(int virtualKey, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(virtualKey);
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    in.ki.dwFlags =
        (down ? 0 : KEYEVENTF_KEYUP) | (extendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    in.ki.dwExtraInfo = kInjectedTag;
    return in;
}

INPUT mouseInput(DWORD flags, DWORD data) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    in.mi.dwExtraInfo = kInjectedTag;
    return in;
}

INPUT buttonInput(int button, bool down) {
    switch (static_cast<MouseButton>(button)) {
        case MouseButton::Left:
            return mouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0);
        case MouseButton::Right:
            return mouseInput(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP, 0);
        case MouseButton::Middle:
            return mouseInput(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP, 0);
        case MouseButton::Back:
            return mouseInput(down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP, XBUTTON1);
        case MouseButton::Forward:
            return mouseInput(down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP, XBUTTON2);
    }
    return mouseInput(0, 0);
}

}  // namespace

struct InputEngine::State : InputOutput {
    HWND notifyWindow = nullptr;
    std::thread hookThread;
    std::thread playerThread;
    DWORD hookThreadId = 0;
    HHOOK hook = nullptr;
    HANDLE wake = nullptr;         // auto-reset: the hook or a command has something for the player
    HANDLE playerReady = nullptr;  // manual-reset: the player has taken the first commands

    // Read by the hook without a lock.
    std::atomic<bool> paused{false};
    std::atomic<std::uint32_t> passMask{0x7F};  // bit i: reported button i keeps its own function
    std::atomic<std::uint64_t> factor{0};       // packed MotionFactor; 0 = not scaled
    std::atomic<int> pendingMoves{0};           // pointer placings queued, not yet done
    EventRing ring;

    // The hook thread's own.
    std::array<bool, kReportedButtonCount> heldBack{};
    POINT target{};  // where the engine has placed (or is placing) the pointer
    std::uint64_t scalerFactor = 0;
    MotionScaler scaler;

    // Commands from the monitor's thread to the player, under commandLock (the hook never
    // takes it).
    std::mutex commandLock;
    bool stopping = false;
    bool profilePending = false;
    bool releasePending = false;
    ProfileRecord pendingProfile{};

    // The player thread's own.
    ProfileRecord profile{};
    std::atomic<bool> sniper{false};  // written by the player only

    // InputOutput: called on the player thread only.
    void send(const std::vector<InputStep>& steps) override;
    void request(EngineRequest what) override {
        if (notifyWindow) PostMessageW(notifyWindow, kInputRequest, static_cast<WPARAM>(what), 0);
    }

    void closeEvents() {
        for (HANDLE* event : {&wake, &playerReady}) {
            if (*event) CloseHandle(*event);
            *event = nullptr;
        }
    }

    LRESULT onMouse(WPARAM message, const MSLLHOOKSTRUCT& info);
    void runPlayer();
    void publishFactor(const ProfileRecord& active);
    void placePointer(int x, int y);
};

namespace {

// The one engine whose hook runs in this process (a low-level hook procedure has no context).
std::atomic<InputEngine::State*> g_hooked{nullptr};

LRESULT CALLBACK mouseHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        if (InputEngine::State* state = g_hooked.load(std::memory_order_acquire)) {
            if (state->onMouse(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(data)) != 0) {
                return 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

LRESULT InputEngine::State::onMouse(WPARAM message, const MSLLHOOKSTRUCT& info) {
    if (info.flags & (LLMHF_INJECTED | LLMHF_LOWER_IL_INJECTED)) return 0;
    if (message == WM_MOUSEMOVE) {
        const std::uint64_t word = paused.load(std::memory_order_relaxed) ? 0 : factor.load();
        const MotionFactor f = unpackFactor(word);
        if (word == 0 || f.identity()) return 0;
        // The event's point is where the pointer would go from where it is now: the difference
        // is this move (accelerated by the system already). It is scaled and added to the place
        // the engine put the pointer last (or will, when that placing is still queued).
        POINT now;
        if (!GetCursorPos(&now)) return 0;
        if (word != scalerFactor) {
            scaler.setFactor(f);
            scalerFactor = word;
        }
        if (pendingMoves.load() <= 0) target = now;
        std::int32_t dx = 0, dy = 0;
        scaler.scale(info.pt.x - now.x, info.pt.y - now.y, dx, dy);
        POINT next{target.x + dx, target.y + dy};
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1;
        const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1;
        next.x = next.x < left ? left : next.x > right ? right : next.x;
        next.y = next.y < top ? top : next.y > bottom ? bottom : next.y;
        if (next.x == target.x && next.y == target.y) return 1;  // less than a pixel: carried
        pendingMoves.fetch_add(1);
        if (!ring.push(HookEvent{HookEvent::Kind::Move, 0, next.x, next.y})) {
            pendingMoves.fetch_sub(1);
            return 0;
        }
        target = next;
        SetEvent(wake);
        return 1;
    }

    int index = -1;
    bool down = false;
    switch (message) {
        case WM_LBUTTONDOWN:
            index = 0, down = true;
            break;
        case WM_LBUTTONUP:
            index = 0;
            break;
        case WM_RBUTTONDOWN:
            index = 1, down = true;
            break;
        case WM_RBUTTONUP:
            index = 1;
            break;
        case WM_MBUTTONDOWN:
            index = 2, down = true;
            break;
        case WM_MBUTTONUP:
            index = 2;
            break;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
            index = HIWORD(info.mouseData) == XBUTTON1   ? 3
                    : HIWORD(info.mouseData) == XBUTTON2 ? 4
                                                         : -1;
            down = message == WM_XBUTTONDOWN;
            break;
        case WM_MOUSEWHEEL: {
            const short delta = static_cast<short>(HIWORD(info.mouseData));
            if (delta == 0) return 0;
            index = delta > 0 ? 5 : 6;
            down = true;
            break;
        }
        default:
            return 0;
    }
    if (index < 0) return 0;
    const int record = kReportedButtonRecords[index];
    if (index >= 5) {  // a wheel notch: a press and its release at once
        if (paused.load(std::memory_order_relaxed) || (passMask.load() >> index & 1)) return 0;
        if (!ring.push(HookEvent{HookEvent::Kind::Press, static_cast<std::int8_t>(record), 0, 0})) {
            return 0;
        }
        ring.push(HookEvent{HookEvent::Kind::Release, static_cast<std::int8_t>(record), 0, 0});
        SetEvent(wake);
        return 1;
    }
    if (!down) {
        // A release goes where its press went.
        if (!heldBack[index]) return 0;
        heldBack[index] = false;
        ring.push(HookEvent{HookEvent::Kind::Release, static_cast<std::int8_t>(record), 0, 0});
        SetEvent(wake);
        return 1;
    }
    if (paused.load(std::memory_order_relaxed) || (passMask.load() >> index & 1)) {
        heldBack[index] = false;
        return 0;
    }
    if (!ring.push(HookEvent{HookEvent::Kind::Press, static_cast<std::int8_t>(record), 0, 0})) {
        return 0;
    }
    heldBack[index] = true;
    SetEvent(wake);
    return 1;
}

void InputEngine::State::send(const std::vector<InputStep>& steps) {
    std::vector<INPUT> inputs;
    auto flush = [&] {
        if (!inputs.empty())
            SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        inputs.clear();
    };
    for (const InputStep& s : steps) {
        switch (s.kind) {
            case InputStep::Kind::KeyDown:
                inputs.push_back(keyInput(s.value, true));
                break;
            case InputStep::Kind::KeyUp:
                inputs.push_back(keyInput(s.value, false));
                break;
            case InputStep::Kind::ButtonDown:
                inputs.push_back(buttonInput(s.value, true));
                break;
            case InputStep::Kind::ButtonUp:
                inputs.push_back(buttonInput(s.value, false));
                break;
            case InputStep::Kind::Wheel:
                inputs.push_back(
                    mouseInput(MOUSEEVENTF_WHEEL, static_cast<DWORD>(s.value * WHEEL_DELTA)));
                break;
            case InputStep::Kind::HorizontalWheel:
                inputs.push_back(
                    mouseInput(MOUSEEVENTF_HWHEEL, static_cast<DWORD>(s.value * WHEEL_DELTA)));
                break;
            case InputStep::Kind::Lock:
                flush();
                LockWorkStation();
                break;
            case InputStep::Kind::Delay:
                break;
        }
    }
    flush();
}

void InputEngine::State::placePointer(int x, int y) {
    // SetCursorPos places the pointer without the system's acceleration (and, under Wine, moves
    // the X pointer along, which an injected absolute move does not).
    SetCursorPos(x, y);
    pendingMoves.fetch_sub(1);
}

void InputEngine::State::publishFactor(const ProfileRecord& active) {
    const MotionFactor f = motionFactor(active, sniper.load());
    factor.store(f.identity() ? 0 : packFactor(f));
}

void InputEngine::State::runPlayer() {
    timeBeginPeriod(1);
    thrymax::WindowsKeyboardLayout layout;
    ActionPlayer player(*this);
    const std::uint64_t start = nowMicroseconds();
    auto nowMs = [start] { return (nowMicroseconds() - start) / 1000; };
    for (;;) {
        DWORD timeout = INFINITE;
        std::uint64_t due = 0;
        if (player.nextDue(due)) {
            const std::uint64_t now = nowMs();
            timeout = due > now ? static_cast<DWORD>(due - now) : 0;
        }
        WaitForSingleObject(wake, timeout);
        bool stop = false, release = false, newProfile = false;
        {
            std::lock_guard<std::mutex> lock(commandLock);
            stop = stopping;
            release = releasePending;
            releasePending = false;
            if (profilePending) {
                profile = pendingProfile;
                profilePending = false;
                newProfile = true;
            }
        }
        if (stop) break;
        if (release) player.releaseAll();
        if (newProfile) {
            player.setProfile(profile, layout);
        }
        HookEvent event;
        while (ring.pop(event)) {
            switch (event.kind) {
                case HookEvent::Kind::Press:
                    player.press(event.record, nowMs());
                    break;
                case HookEvent::Kind::Release:
                    player.release(event.record, nowMs());
                    break;
                case HookEvent::Kind::Move:
                    placePointer(event.x, event.y);
                    break;
            }
        }
        player.advance(nowMs());
        const bool sniperNow = player.sniperHeld();
        if (sniperNow != sniper.load()) {
            std::lock_guard<std::mutex> lock(commandLock);
            sniper.store(sniperNow);
            publishFactor(profilePending ? pendingProfile : profile);
        }
        SetEvent(playerReady);
    }
    player.releaseAll();
    timeEndPeriod(1);
}

InputEngine::InputEngine() : m_state(std::make_unique<State>()) {}

InputEngine::~InputEngine() { Stop(); }

bool InputEngine::Start(HWND notifyWindow) {
    State* state = m_state.get();
    if (state->hookThread.joinable()) return true;
    State* expected = nullptr;
    if (!g_hooked.compare_exchange_strong(expected, state)) return false;
    state->notifyWindow = notifyWindow;
    state->stopping = false;
    state->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    state->playerReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!state->wake || !state->playerReady || !ready) {
        if (ready) CloseHandle(ready);
        state->closeEvents();
        g_hooked.store(nullptr);
        return false;
    }
    state->hookThread = std::thread([state, ready] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
        state->hookThreadId = GetCurrentThreadId();
        // The hook must answer at once: its thread runs above the others.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        state->hook = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, GetModuleHandleW(nullptr), 0);
        SetEvent(ready);
        if (!state->hook) return;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        UnhookWindowsHookEx(state->hook);
        state->hook = nullptr;
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (!state->hook) {
        state->hookThread.join();
        state->closeEvents();
        g_hooked.store(nullptr);
        return false;
    }
    state->playerThread = std::thread([state] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        state->runPlayer();
    });
    // A profile given before the start takes effect before Start returns.
    SetEvent(state->wake);
    WaitForSingleObject(state->playerReady, kPlayerStartMs);
    return true;
}

void InputEngine::Stop() {
    State* state = m_state.get();
    if (!state || !state->hookThread.joinable()) return;
    PostThreadMessageW(state->hookThreadId, WM_QUIT, 0, 0);
    state->hookThread.join();
    {
        std::lock_guard<std::mutex> lock(state->commandLock);
        state->stopping = true;
    }
    SetEvent(state->wake);
    if (state->playerThread.joinable()) state->playerThread.join();  // releases everything
    state->closeEvents();
    g_hooked.store(nullptr);
}

void InputEngine::SetProfile(const ProfileRecord& active) {
    State* state = m_state.get();
    // The hook decides by the new records at once. A press it holds back before the player took
    // the profile is played by the new records: the player takes commands before presses.
    std::uint32_t mask = 0;
    for (int i = 0; i < kReportedButtonCount; ++i) {
        const int record = kReportedButtonRecords[i];
        if (isNativeFunction(record, effectiveFunctionCode(active, record))) mask |= 1u << i;
    }
    {
        std::lock_guard<std::mutex> lock(state->commandLock);
        state->pendingProfile = active;
        state->profilePending = true;
        state->passMask.store(mask);
        state->publishFactor(active);
    }
    if (state->wake) SetEvent(state->wake);
}

void InputEngine::SetPaused(bool paused) {
    m_state->paused.store(paused);
    ReleaseAll();
}

void InputEngine::ReleaseAll() {
    State* state = m_state.get();
    {
        std::lock_guard<std::mutex> lock(state->commandLock);
        state->releasePending = true;
    }
    if (state->wake) SetEvent(state->wake);
}

}  // namespace monitor
