#include "ctl/ControlRequest.h"

#include "settings/Utf16Text.h"
#include "tools/FileFromJson.h"

namespace ctl {

namespace {

using controllink::Command;

void appendInt32(std::vector<unsigned char>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

void appendUtf16(std::vector<unsigned char>& bytes, const std::u16string& text) {
    for (const char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
}

// The backup's text as UTF-8. A shell may have written what the inspector printed with a byte
// order mark, or as UTF-16 (Windows PowerShell's ">" does): both are taken as the same text.
std::string backupText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return std::string(bytes);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(low | high << 8);
    }
    if (bytes.size() % 2 != 0) text += u'\uFFFD';  // a torn last unit: the reader names it
    return thrymax::toUtf8(text);
}

}  // namespace

ControlRequest ControlRequest::forInvocation(const Invocation& invocation) {
    ControlRequest request;
    switch (invocation.action) {
        case Action::Profile:
            request.command = Command::Profile;
            appendInt32(request.payload, invocation.number);
            break;
        case Action::DpiStage:
            request.command = Command::DpiStage;
            appendInt32(request.payload, invocation.number);
            break;
        case Action::Pause:
            request.command = Command::Pause;
            break;
        case Action::Resume:
            request.command = Command::Resume;
            break;
        case Action::Exit:
            request.command = Command::Exit;
            break;
        case Action::Link:
            request.command = Command::Link;
            appendInt32(request.payload, invocation.number);
            appendUtf16(request.payload, invocation.target);
            break;
        case Action::Unlink:
            request.command = Command::Unlink;
            appendUtf16(request.payload, invocation.target);
            break;
        case Action::Help:
        case Action::Status:
        case Action::Load:
            request.command = Command::Status;
            break;
    }
    return request;
}

ControlRequest::Backup ControlRequest::fromBackup(std::string_view bytes) {
    Backup backup;
    const thrymax::FileFromJson::Result file = thrymax::FileFromJson::read(backupText(bytes));
    if (!file.ok) {
        backup.problem = file.problem;
        return backup;
    }
    if (file.kind != thrymax::Inspector::FileKind::settingsBlock ||
        file.bytes.size() != controllink::kBlockSize) {
        backup.problem = "the file is not a settings backup (Config.data)";
        return backup;
    }
    backup.ok = true;
    backup.request.command = Command::Load;
    backup.request.payload.assign(file.bytes.begin(), file.bytes.end());
    return backup;
}

}  // namespace ctl
