#pragma once
// Saving a reference kind to its configured files, with the questions that go
// with it, and reading one kind again from them.
#include "base/Kinds.h"
#include "reffiles/RefFiles.h"

class IFileSystem;
class IMessages;
struct TGlobals;
struct TSettings;

// The model, rules and types of the globals as the readers and writers take
// them. The globals must hold all three (HTMLSyntax exists once the
// references have been loaded).
TRefTarget RefTargetOf(TGlobals& globals);

// Saves a kind (0 to 8; 11 saves 0, 9 and 10 have no file) to its configured
// path, with the ".ndx" and ".ndo" index files for kinds 0, 4 and 5.
//
// When the types are modified it first asks whether to save them: Yes saves
// them; No refuses the save with a message and Cancel stops silently, and
// both return false with nothing written. A kind without changes writes
// nothing. Returns true when the kind is saved or had nothing to save.
//
// All files of one save are written at once or not at all: a failure leaves
// every file and its copies as they were and the modified flag set. Each
// failure is shown here, once; then EAbort ends the caller's command.
bool SaveReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   IFileSystem& fs, TTagType kind);

// Reads the kind again from its configured path. A missing or damaged file is
// reported ("Reference file is wrong or damaged.") and ends the caller's
// command with EAbort; the kind then holds what it held before.
void LoadReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   TTagType kind);
