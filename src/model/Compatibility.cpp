#include "model/ReferenceModel.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "platform/Errors.h"
#include "platform/Stream.h"

namespace {

bool IsBlank(std::string_view key) {
    for (char c : key)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

// The entry that speaks for the key under every tag: the key from its first "." on.
std::string_view GeneralKey(std::string_view key) {
    std::size_t dot = key.find('.');
    return dot == std::string_view::npos ? key : key.substr(dot);
}

constexpr std::size_t MaxKeyLength = 255;

}  // namespace

std::uint8_t THTMLReference::GetCompatibility(std::string_view key) const {
    if (IsBlank(key))
        return CompatCode::None;
    if (const std::uint8_t* code = Compatibility.Find(key))
        return *code;
    std::size_t dot = key.find('.');
    if (dot == std::string_view::npos && Tags(ttHTML).Contains(key))
        return CompatCode::HTMLStandard;
    std::string_view tag = dot == std::string_view::npos ? std::string_view() : key.substr(0, dot);
    std::string_view rest = dot == std::string_view::npos ? key : key.substr(dot + 1);
    // The general key ".rest": the key itself from its first "." on, when it has one.
    std::string joined;
    const std::string_view generalKey = dot == std::string_view::npos
                                            ? std::string_view(joined = Joined(".", key))
                                            : key.substr(dot);
    if (const std::uint8_t* code = Compatibility.Find(generalKey))
        return *code;
    return GetPathType(tag, rest, ttHTML) ? CompatCode::HTMLStandard : CompatCode::None;
}

void THTMLReference::SetCompatibility(std::string_view key, std::uint8_t code) {
    std::uint8_t* present = Compatibility.Find(key);
    if (present) {
        if (code == CompatCode::None)
            Compatibility.Remove(key);
        else if (code != CompatCode::HTMLStandard)
            *present = code;
        // 1 is what every key counts as anyway; it is kept only where it overrides a general entry.
        else if (Compatibility.Contains(GeneralKey(key)))
            *present = code;
        else
            Compatibility.Remove(key);
    } else {
        if (code == CompatCode::None)
            return;
        if (code != CompatCode::HTMLStandard || Compatibility.Contains(GeneralKey(key)))
            Compatibility.Add(std::string(key), code);
    }
    CompatModified = true;
}

void THTMLReference::GetCompatibilityList(std::vector<TCompatEntry>& list) const {
    list.clear();
    list.reserve(Compatibility.Count());
    for (const auto& [key, code] : Compatibility)
        list.push_back(TCompatEntry{key, code});
}

void THTMLReference::LoadCompatibility(TStream& content) {
    // Read into a list of its own: the present one is replaced only when the
    // whole file has been read.
    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    if (reader.ReadRawU32() != FileCode::Compat)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    reader.ResetChecksum();
    TCompatList read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = reader.ReadString();
        std::uint8_t code = reader.ReadByte();
        read.Add(std::move(key), code);  // a key met again keeps its first code
        reader.ReadChecksum();
    }
    Compatibility = std::move(read);
    CompatModified = false;
}

void THTMLReference::SaveCompatibility(TStream& target) {
    // A longer key would be cut short in the file and come back as another key.
    for (const auto& [key, code] : Compatibility)
        if (key.size() > MaxKeyLength)
            throw EError(Format(Texts::CompatKeyTooLong, {key}));
    THTMLRefStream writer = THTMLRefStream::CreateWriter(target);
    writer.WriteRawU32(FileCode::Compat);
    writer.WriteRawU32(static_cast<std::uint32_t>(Compatibility.Count()));
    writer.ResetChecksum();
    for (const auto& [key, code] : Compatibility) {
        writer.WriteShortString(key);
        writer.WriteByte(code);
        writer.WriteChecksum();
    }
    CompatModified = false;
}
