#pragma once
// Readers and writers of the language reference files, between a file's bytes
// and the reference model with its rules. Every reader is all or nothing: on
// any failure (EAbort for damaged content) the kind holds exactly what it held
// before, and the failure is passed on. Every writer clears the kind's
// modified flag when done.
class THTMLReference;
class THTMLSyntaxParser2;
class TTypes;

// What the readers and writers work on.
struct TRefTarget {
    THTMLReference& Ref;
    THTMLSyntaxParser2& Syntax;
    TTypes& Types;
};
