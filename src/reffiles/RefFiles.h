#pragma once
// Every reader and writer of the language reference files.
#include "reffiles/MarkupFiles.h"
#include "reffiles/RefTarget.h"
#include "reffiles/ScriptFiles.h"
