#pragma once
// The image of what one step of the history touches, taken from the model's
// own data before and after the step, so that undo and redo put the model
// back exactly (the files saved then are byte for byte those saved before),
// without an inverse written for every edit.
//
// A step names its units before it runs: the entries of a kind under one
// name (with their attributes, rules, the rules of other tags that name
// them, an HTML tag's style properties and the compatibility keys under the
// name), a style property (its type, the tags and sub-properties it belongs
// to, the keys naming it), one compatibility key, or everything of one kind
// for the steps that change many entries at once. An image holds only what
// its units cover, each entry at its place in its list.
//
// The types unit covers the steps of the type windows: the members of the
// types collection in order, a copy of each type's fields, and the type of
// every attribute and style property. It is taken whole, and Settle keeps
// only what the step changed; the collection keeps the types it lets go of
// alive meanwhile (TTypes::KeepFreed), so that the images may name them.
#include "base/Kinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class THTMLReference;
class TType;

struct TUndoUnit {
    enum class TWhat : unsigned char { Entry, Style, Kind, Compat, Types };
    TWhat What = TWhat::Entry;
    TTagType Kind = ttHTML;
    std::string Name;

    static TUndoUnit Entry(TTagType kind, std::string name) {
        return {TWhat::Entry, DataKind(kind), std::move(name)};
    }
    static TUndoUnit Style(std::string name) { return {TWhat::Style, ttCSS, std::move(name)}; }
    static TUndoUnit WholeKind(TTagType kind) { return {TWhat::Kind, DataKind(kind), {}}; }
    static TUndoUnit CompatKey(std::string key) { return {TWhat::Compat, ttHTML, std::move(key)}; }
    static TUndoUnit Types() { return {TWhat::Types, ttHTML, {}}; }
};

// The files in which two images of the same units differ: a reference kind
// by the kind that keeps its modified flag, the compatibility file and the
// types file.
struct TUndoFiles {
    std::array<bool, TagTypeCount> Kinds{};
    bool Compat = false;
    bool Types = false;
    bool Any() const;
    TUndoFiles& operator|=(const TUndoFiles& other);
};

class TUndoImage {
public:
    TUndoImage();
    ~TUndoImage();
    TUndoImage(TUndoImage&&) noexcept;
    TUndoImage& operator=(TUndoImage&&) noexcept;

    static TUndoImage Take(const THTMLReference& ref, const std::vector<TUndoUnit>& units);
    // Puts what the units cover back as the image holds it. The rest of the
    // model must be as it was when the image was taken (the history runs its
    // steps in order); the modified flags are left to the caller.
    void Restore(THTMLReference& ref) const;
    static TUndoFiles Differences(const TUndoImage& a, const TUndoImage& b);
    // Differences, for the images before and after one step; of a types
    // unit, both then keep only what differs between them (the types whose
    // fields changed, the attributes whose type changed, the members when
    // they changed), which is all their restores need.
    static TUndoFiles Settle(TUndoImage& before, TUndoImage& after);
    bool operator==(const TUndoImage& other) const;

    const std::vector<TUndoUnit>& Units() const;

private:
    struct TData;
    std::vector<TUndoUnit> units_;
    std::unique_ptr<TData> data_;
};

// Where the edits record their steps (the main window's history).
class IUndoSteps {
public:
    virtual ~IUndoSteps() = default;
    // A step in the making. The images of its units are taken now; a step
    // begun inside another joins it (its units taken as they are then, and
    // with `renamed` it gives the step its name). The step is recorded when
    // the outermost ends, whatever way it ends, unless nothing changed.
    virtual void Begin(const std::string& text, const std::vector<TUndoUnit>& units,
                       bool renamed) = 0;
    virtual void End() = 0;
    // The step just recorded takes in the next one when that is begun for
    // this entry (an added entry and its first attribute are one step).
    virtual void JoinNext(TTagType kind, const std::string& tag) = 0;
    // The model was loaded anew under the steps (a file opened): none of
    // them may write its images over what was loaded.
    virtual void Reloaded() = 0;
    // Files were written (a window that saves, such as the types list): the
    // ones not modified now are as saved in the state shown.
    virtual void Saved() = 0;
};

// Begins a step for its lifetime; nothing without a history.
class TUndoScope {
public:
    TUndoScope(IUndoSteps* steps, const std::string& text, const std::vector<TUndoUnit>& units,
               bool renamed = false)
        : steps_(steps) {
        if (steps_)
            steps_->Begin(text, units, renamed);
    }
    ~TUndoScope() {
        if (steps_)
            steps_->End();
    }
    TUndoScope(const TUndoScope&) = delete;
    TUndoScope& operator=(const TUndoScope&) = delete;

private:
    IUndoSteps* steps_;
};
