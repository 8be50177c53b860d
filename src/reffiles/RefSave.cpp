/*
 * Turns reference kinds, object indexes and types into file bytes, puts those bytes on disk, and
 * loads a kind back from them. Saving has two stages: WriteKindFiles fills memory streams from the
 * model, then CommitFiles passes them through one TSaveTransaction. Both stages signal failure by
 * exception. The modified flag of a kind is the shared state: the writers clear it, so code here
 * puts it back when their output was not meant for disk or did not get finished.
 */
#include "reffiles/RefSave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "encoding/StorableText.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/SafeSave.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <stdexcept>
#include <vector>

namespace {

std::string WritingError(const std::string& path) {
    return Format(Texts::ErrorWritingFile, {CodePage::ShownPath(path)});
}

// A null type gives false, because dynamic_cast of a null pointer is null; WriteObjectIndex relies
// on this before it calls a.Type->Name(). A reference type counts only when its SelfReference is
// set.
bool IsObjectAttribute(const TType* type) {
    if (dynamic_cast<const TObjectType*>(type))
        return true;
    auto* ref = dynamic_cast<const TObjectRefType*>(type);
    return ref && ref->SelfReference;
}

// The length is stored in one byte, so a text of 256 bytes would be written with length 0 and no
// characters. Callers must check the text first, as WriteObjectIndex does with StorableText::Fits.
void WriteRawString(THTMLRefStream& writer, const std::string& text) {
    auto len = static_cast<std::uint8_t>(text.size());
    writer.WriteRaw(&len, 1);
    writer.WriteRaw(text.data(), len);
}

// The reference file of a kind, and for the kinds with index files the name
// index beside it.
void WriteKind(TRefTarget& target, TTagType kind, TStream& reference, TStream* nameIndex) {
    // Only the markup kinds pass nameIndex on. It is null when ReferenceBytes wants the reference
    // alone.
    switch (kind) {
    case ttHTML:
    case ttWML:
    case ttXML:
        SaveMarkup(target, reference, kind, nameIndex);
        break;
    case ttCSS:
        SaveCSS(target, reference);
        break;
    case ttSSI:
        SaveSSI(target, reference);
        break;
    case ttASP:
    case ttASPLang:
        SaveASP(target, reference);
        break;
    case ttJS:
        SaveJavaScript(target, reference);
        break;
    case ttPHP:
        SavePHP(target, reference);
        break;
    default:
        throw std::invalid_argument("the kind has no reference file");
    }
}

}  // namespace

void CommitFiles(IFileSystem& fs, std::vector<TPlannedFile>& files) {
    TSaveTransaction save(fs);
    // streams[i] belongs to files[i], so both loops must keep the same order.
    std::vector<TStream*> streams;
    for (TPlannedFile& f : files) {
        try {
            streams.push_back(&save.Create(f.path));
        } catch (const std::exception&) {
            throw EError(WritingError(f.path));
        }
    }
    // Any later failure is one of writing the reference as a whole.
    try {
        for (std::size_t i = 0; i < files.size(); ++i)
            streams[i]->Write(files[i].bytes.Bytes().data(), files[i].bytes.Bytes().size());
        save.Commit();
    } catch (const std::exception&) {
        // The message names the first file even if a later one failed, so the reference has to
        // come first and the list must not be empty.
        throw EError(WritingError(files.front().path));
    }
}

std::vector<TPlannedFile> WriteKindFiles(TRefTarget& target, TTagType kind,
                                         const std::string& path) {
    kind = DataKind(kind);
    // Three files for a markup kind: "web.ref" brings "web.ndx" and "web.ndo" with it. Other kinds
    // get the reference only.
    std::vector<TPlannedFile> files(HasIndexFiles(kind) ? 3 : 1);
    files[0].path = path;
    if (files.size() == 3) {
        files[1].path = Files::ChangeFileExt(path, ".ndx");
        files[2].path = Files::ChangeFileExt(path, ".ndo");
    }
    try {
        WriteKind(target, kind, files[0].bytes, files.size() == 3 ? &files[1].bytes : nullptr);
        // Stays inside the try: a text that does not fit can be refused here after WriteKind has
        // already cleared the flag.
        if (files.size() == 3)
            WriteObjectIndex(target, kind, files[2].bytes);
    } catch (...) {
        // The writers clear the flag as they finish; what was not written is
        // still to be saved.
        target.Ref.SetModified(kind, true);
        throw;
    }
    // The flag is now clear though nothing is on disk, so a caller whose CommitFiles fails has to
    // set it again.
    return files;
}

std::string ReferenceBytes(TRefTarget& target, TTagType kind) {
    kind = DataKind(kind);
    const bool modified = target.Ref.Modified(kind);
    TMemoryStream bytes;
    try {
        WriteKind(target, kind, bytes, nullptr);
    } catch (...) {
        target.Ref.SetModified(kind, modified);
        throw;
    }
    // Nothing was saved.
    target.Ref.SetModified(kind, modified);
    return std::move(bytes.Bytes());
}

// The kind is matched as given, without DataKind; one outside the cases throws before any loader
// runs.
void ReadKind(TRefTarget& target, TTagType kind, const std::string& bytes) {
    switch (kind) {
    case ttHTML:
        LoadHTML(target, bytes);
        break;
    case ttCSS:
        LoadCSS(target, bytes);
        break;
    case ttSSI:
        LoadSSI(target, bytes);
        break;
    case ttASP:
    case ttASPLang:
        LoadASP(target, bytes);
        break;
    case ttWML:
        LoadWML(target, bytes);
        break;
    case ttXML:
        LoadXML(target, bytes);
        break;
    case ttJS:
        LoadJavaScript(target, bytes);
        break;
    case ttPHP:
        LoadPHP(target, bytes);
        break;
    default:
        throw std::invalid_argument("the kind has no reference file");
    }
}

void WriteObjectIndex(TRefTarget& target, TTagType kind, TStream& stream) {
    kind = DataKind(kind);
    struct TEntry {
        // Pointers into the model, which must stay unchanged until the last entry is written.
        const std::string *tag, *attribute, *type;
    };
    std::vector<TEntry> entries;
    for (const auto& tag : target.Ref.Tags(kind)) {
        if (!tag.Object)
            continue;
        for (const TAttr& a : *tag.Object)
            if (IsObjectAttribute(a.Type))
                entries.push_back({&tag.Name(), &a.Name, &a.Type->Name()});
    }
    // All texts are checked before the first byte goes out, so a refusal leaves the stream
    // untouched.
    for (const TEntry& e : entries) {
        for (auto [text, field] : {std::pair{e.tag, Texts::FieldTagName},
                                   std::pair{e.attribute, Texts::FieldAttributeName},
                                   std::pair{e.type, Texts::FieldTypeName}})
            if (!StorableText::Fits(*text))
                throw EError(
                    Format(Texts::ObjectIndexTextTooLong, {field, StorableText::Shown(*text)}));
    }

    THTMLRefStream writer = THTMLRefStream::CreateWriter(stream);
    writer.WriteRawU32(FileCode::ObjectIndex);
    auto kindByte = static_cast<std::uint8_t>(kind);
    writer.WriteRaw(&kindByte, 1);
    writer.WriteRawU32(static_cast<std::uint32_t>(entries.size()));
    // Names of 5, 4 and 6 bytes take 18 bytes: three length bytes and 15 of text.
    for (const TEntry& e : entries) {
        WriteRawString(writer, *e.tag);
        WriteRawString(writer, *e.attribute);
        WriteRawString(writer, *e.type);
    }
}

void SaveTypesFile(TTypes& types, const std::string& path, IFileSystem& fs) {
    std::vector<TPlannedFile> files(1);
    files[0].path = path;
    SaveTypes(types, files[0].bytes);
    try {
        CommitFiles(fs, files);
    } catch (...) {
        // The types exist only in memory after a failed commit, so they still count as unsaved.
        types.Modified = true;
        throw;
    }
}
