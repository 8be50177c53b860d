#include "reffiles/RefSave.h"

#include "model/ReferenceModel.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefStream.h"
#include "reffiles/SafeSave.h"
#include "reffiles/StorableText.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "shell/Texts.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <stdexcept>
#include <vector>

namespace {

std::string WritingError(const std::string& path) {
    return RefJson::FormatText(Texts::ErrorWritingFile, {path});
}

// One file of a save: its path and the bytes it is to hold.
struct TPlannedFile {
    std::string path;
    TMemoryStream bytes;
};

// Every content is produced in memory first, so a writer that refuses the
// model (a text too long, too many operands) is told apart from a file that
// cannot be written, and nothing reaches the disk before all of it is known.
// Then all files are written at once. Throws EError with the message to show.
void CommitFiles(IFileSystem& fs, std::vector<TPlannedFile>& files) {
    TSaveTransaction save(fs);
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
        throw EError(WritingError(files.front().path));
    }
}

void WriteKind(TRefTarget& target, TTagType kind, std::vector<TPlannedFile>& files) {
    switch (kind) {
    case ttHTML:
    case ttWML:
    case ttXML:
        SaveMarkup(target, files[0].bytes, kind, &files[1].bytes);
        WriteObjectIndex(target, kind, files[2].bytes);
        break;
    case ttCSS:
        SaveCSS(target, files[0].bytes);
        break;
    case ttSSI:
        SaveSSI(target, files[0].bytes);
        break;
    case ttASP:
    case ttASPLang:
        SaveASP(target, files[0].bytes);
        break;
    case ttJS:
        SaveJavaScript(target, files[0].bytes);
        break;
    case ttPHP:
        SavePHP(target, files[0].bytes);
        break;
    default:
        throw std::invalid_argument("the kind has no reference file");
    }
}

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

[[noreturn]] void ReportRefusal(IMessages& messages, const std::exception& e,
                                const std::string& path) {
    // A writer's EError says why the model cannot be stored; anything else
    // is a plain failure to write.
    if (dynamic_cast<const EError*>(&e))
        messages.Show(Texts::CaptionError, e.what(), TMsgIcon::Error, TMsgButtons::OK);
    else
        messages.Show(Texts::CaptionError, WritingError(path), TMsgIcon::None, TMsgButtons::OK);
    throw EAbort();
}

[[noreturn]] void ReportWriteFailure(IMessages& messages, const EError& e) {
    messages.Show(Texts::CaptionError, e.what(), TMsgIcon::None, TMsgButtons::OK);
    throw EAbort();
}

bool IsObjectAttribute(const TType* type) {
    if (dynamic_cast<const TObjectType*>(type))
        return true;
    auto* ref = dynamic_cast<const TObjectRefType*>(type);
    return ref && ref->SelfReference;
}

void WriteRawString(THTMLRefStream& writer, const std::string& text) {
    auto len = static_cast<std::uint8_t>(text.size());
    writer.WriteRaw(&len, 1);
    writer.WriteRaw(text.data(), len);
}

}  // namespace

TRefTarget RefTargetOf(TGlobals& globals) {
    if (!globals.HTMLRef || !globals.HTMLSyntax || !globals.HTMLTypes)
        throw std::logic_error("the references are not loaded");
    return TRefTarget{*globals.HTMLRef, *globals.HTMLSyntax, *globals.HTMLTypes};
}

void WriteObjectIndex(TRefTarget& target, TTagType kind, TStream& stream) {
    kind = DataKind(kind);
    struct TEntry {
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
    for (const TEntry& e : entries) {
        for (auto [text, field] : {std::pair{e.tag, Texts::FieldTagName},
                                   std::pair{e.attribute, Texts::FieldAttributeName},
                                   std::pair{e.type, Texts::FieldTypeName}})
            if (!StorableText::Fits(*text))
                throw EError(RefJson::FormatText(Texts::ObjectIndexTextTooLong,
                                                 {field, StorableText::Shown(*text)}));
    }

    THTMLRefStream writer = THTMLRefStream::CreateWriter(stream);
    writer.WriteRawU32(FileCode::ObjectIndex);
    auto kindByte = static_cast<std::uint8_t>(kind);
    writer.WriteRaw(&kindByte, 1);
    writer.WriteRawU32(static_cast<std::uint32_t>(entries.size()));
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
        types.Modified = true;
        throw;
    }
}

bool SaveReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   IFileSystem& fs, TTagType kind) {
    kind = DataKind(kind);
    const std::string path = ReferenceFileName(settings, kind);
    if (path.empty())
        return true;
    TRefTarget target = RefTargetOf(globals);

    if (target.Types.Modified) {
        switch (messages.Show(Texts::CaptionConfirm, Texts::TypesModifiedSaveFirst,
                              TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Yes: {
            const std::string& typesPath = settings.Path(TRefFile::Types);
            std::vector<TPlannedFile> files(1);
            files[0].path = typesPath;
            try {
                SaveTypes(target.Types, files[0].bytes);
            } catch (const std::exception& e) {
                ReportRefusal(messages, e, typesPath);
            }
            try {
                CommitFiles(fs, files);
            } catch (const EError& e) {
                target.Types.Modified = true;
                ReportWriteFailure(messages, e);
            }
            break;
        }
        case TMsgAnswer::No:
            messages.Show(Texts::CaptionError, Texts::MustSaveTypesFirst, TMsgIcon::Error,
                          TMsgButtons::OK);
            return false;
        default:
            return false;
        }
    }

    if (!target.Ref.Modified(kind))
        return true;
    std::vector<TPlannedFile> files(HasIndexFiles(kind) ? 3 : 1);
    files[0].path = path;
    if (files.size() == 3) {
        files[1].path = Files::ChangeFileExt(path, ".ndx");
        files[2].path = Files::ChangeFileExt(path, ".ndo");
    }
    try {
        WriteKind(target, kind, files);
    } catch (const std::exception& e) {
        target.Ref.SetModified(kind, true);
        ReportRefusal(messages, e, path);
    }
    try {
        CommitFiles(fs, files);
    } catch (const EError& e) {
        target.Ref.SetModified(kind, true);
        ReportWriteFailure(messages, e);
    }
    return true;
}

void LoadReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   TTagType kind) {
    kind = DataKind(kind);
    const std::string path = ReferenceFileName(settings, kind);
    if (path.empty())
        return;
    TRefTarget target = RefTargetOf(globals);
    try {
        auto bytes = Files::ReadWholeFile(path);
        if (!bytes)
            throw EAbort();
        ReadKind(target, kind, *bytes);
    } catch (...) {
        messages.Show(Texts::CaptionError, Texts::ReferenceWrongOrDamaged, TMsgIcon::Error,
                      TMsgButtons::OK);
        throw EAbort();
    }
}
