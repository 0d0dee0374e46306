/*
 * Opens the target process for query and memory reads, finds its process block through
 * NtQueryInformationProcess, reads the 64-bit table pointer stored kPebGdiTableOffset bytes into
 * it, then copies the whole table of 0x10000 entries (24 bytes each, 1.5 MiB) in one read. Any
 * failed or short read returns false with total and byType left at zero. Matching entries are
 * tallied into total and byType, which text() turns into one line.
 */
#include "wmsg/GdiHandleCount.h"

#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
// The process handle, closed when the count is read.
using ProcessHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// One entry of the GDI handle table (the layout Windows and Wine share on 64-bit systems).
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint16_t processId;
    std::uint16_t lock;
    std::uint8_t extType;  // low 7 bits: the full object type; top bit: a stock object
    std::uint8_t generation;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
// The assert pins the 8+2+2+1+1+1+1+8 byte layout that the single bulk read relies on.
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle table entry");
const size_t kGdiTableEntries = 0x10000;
const size_t kPebGdiTableOffset = 0xF8;  // PEB.GdiSharedHandleTable on 64-bit systems

// Names the masked extended type codes; nullptr makes text() print the code in hex instead.
const wchar_t* typeName(int type) {
    switch (type) {
        case 0x01:
            return L"dc";
        case 0x04:
            return L"region";
        case 0x05:
            return L"surface";
        case 0x08:
            return L"palette";
        case 0x09:
            return L"bitmap";
        case 0x0a:
            return L"font";
        case 0x10:
            return L"brush";
        case 0x21:
            return L"enhmetadc";
        case 0x26:
            return L"metafile";
        case 0x30:
            return L"pen";
        case 0x41:
            return L"memdc";
        case 0x46:
            return L"enhmetafile";
        case 0x50:
            return L"extpen";
        case 0x66:
            return L"metadc";
        default:
            return nullptr;
    }
}

}  // namespace

bool GdiHandleCount::read(DWORD pid) {
    // Cleared first so a failed read reports zero rather than an earlier count.
    total = 0;
    byType.clear();
    ProcessHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process) return false;
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    if (NtQueryInformationProcess(process.get(), ProcessBasicInformation, &basic, sizeof basic,
                                  &length) != 0 ||
        basic.PebBaseAddress == nullptr) {
        return false;
    }
    std::uint64_t table = 0;
    SIZE_T got = 0;
    const auto* tableField =
        reinterpret_cast<const unsigned char*>(basic.PebBaseAddress) + kPebGdiTableOffset;
    if (!::ReadProcessMemory(process.get(), tableField, &table, sizeof table, &got) ||
        got != sizeof table || table == 0) {
        return false;
    }
    std::vector<GdiHandleEntry> entries(kGdiTableEntries);
    if (!::ReadProcessMemory(process.get(), reinterpret_cast<const void*>(table), entries.data(),
                             entries.size() * sizeof(GdiHandleEntry), &got) ||
        got != entries.size() * sizeof(GdiHandleEntry)) {
        return false;
    }
    const auto owner = static_cast<std::uint16_t>(pid);
    for (const GdiHandleEntry& entry : entries) {
        // An entry counts when its type byte is nonzero and its owner is 0 or the pid's low 16
        // bits, e.g. pid 70000 matches owner 4464.
        if (entry.type == 0 || (entry.processId != owner && entry.processId != 0)) continue;
        ++total;
        // The stock-object bit is masked off so stock and private objects of one type share a
        // count.
        ++byType[entry.extType & 0x7f];
    }
    return true;
}

std::wstring GdiHandleCount::text() const {
    wchar_t item[48];
    std::swprintf(item, 48, L"total=%d", total);
    std::wstring out = item;
    // std::map walks types in ascending order, e.g. {0x01:3, 0x10:2, 0x7e:1} gives "total=6 dc=3
    // brush=2 type0x7e=1".
    for (const auto& [type, count] : byType) {
        if (const wchar_t* name = typeName(type)) {
            std::swprintf(item, 48, L" %ls=%d", name, count);
        } else {
            std::swprintf(item, 48, L" type0x%02x=%d", type, count);
        }
        out += item;
    }
    return out;
}
