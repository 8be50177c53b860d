#pragma once
// Writing a reference kind to its files and reading it from their bytes.
#include "base/Kinds.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"

#include <string>
#include <vector>

class IFileSystem;
class TTypes;

// The kinds that have name and object index files beside their reference.
inline bool HasIndexFiles(TTagType kind) {
    kind = DataKind(kind);
    return kind == ttHTML || kind == ttWML || kind == ttXML;
}

// One file of a save: its path and the bytes it is to hold.
struct TPlannedFile {
    std::string path;
    TMemoryStream bytes;
};

// The files of a save of `kind` (0 to 8; 11 is 0) to `path`: the reference,
// and for the kinds with index files the ".ndx" and ".ndo" beside it, each
// with its bytes written from the model. Everything is produced in memory
// first, so that a model the file cannot hold (a text too long, too many
// operands: the writer's EError says why) is told apart from a file that
// cannot be written, and nothing reaches the disk before all of it is known.
// On a refusal the kind stays modified.
std::vector<TPlannedFile> WriteKindFiles(TRefTarget& target, TTagType kind,
                                         const std::string& path);

// The bytes a save of `kind` would write to its reference file (not its
// index files), for comparing the model with the file; the modified flag
// stays as it was. Throws the writer's EError for a model the file cannot
// hold.
std::string ReferenceBytes(TRefTarget& target, TTagType kind);

// Writes all the files at once or none of them, keeping the ".org" and
// ".bak" copies. Throws EError "Error writing file %s."; every file and its
// copies are then as they were.
void CommitFiles(IFileSystem& fs, std::vector<TPlannedFile>& files);

// The object-attribute index (".ndo") of a tag kind (0, 4 or 5).
void WriteObjectIndex(TRefTarget& target, TTagType kind, TStream& stream);

// Reads a kind from the bytes of its reference file (all or nothing).
void ReadKind(TRefTarget& target, TTagType kind, const std::string& bytes);

// Writes the types to `path` in a save of their own (the same copies and the
// same all-or-nothing rule). Throws EError "Error writing file %s." naming
// `path`, or the reason a type cannot be stored; Modified then stays set.
void SaveTypesFile(TTypes& types, const std::string& path, IFileSystem& fs);
