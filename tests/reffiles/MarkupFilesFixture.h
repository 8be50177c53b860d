/*
 * Gives the reader and writer tests a small model and a builder for file bytes. TFileBytes appends
 * values and folds them into a running check value, which Check writes out at the end of a record
 * and resets. TMarkupModel ties types, syntax and ref together as the target that the load and
 * save functions work on, and its Save helpers return the written bytes. MarkupFilesTest joins
 * that model to a test fixture, so each test starts with a new one.
 */
#pragma once
#include "MarkupFilesState.h"

#include "encoding/RefStream.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// File bytes put together by hand, with the check value folded call by call
// as the format defines it, so that the readers are tested against the
// layout rather than against the writers.
class TFileBytes {
public:
    // Code and count go in raw, low byte first, and are covered by no check value.
    TFileBytes(std::uint32_t code, std::uint32_t count) {
        Raw(code);
        Raw(count);
    }
    TFileBytes& Raw(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    TFileBytes& Byte(std::uint8_t v) { return Folded(std::string(1, static_cast<char>(v))); }
    TFileBytes& Count(std::uint32_t v) {
        std::string b;
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return Folded(b);
    }
    // The length and the text are two separate folds, so the text starts at position 0 again. The
    // length has one byte, so a text may hold at most 255 bytes.
    TFileBytes& Str(const std::string& s) {
        Byte(static_cast<std::uint8_t>(s.size()));
        if (!s.empty())
            Folded(s);
        return *this;
    }
    // The record's check value; `spoil` flips a bit of it.
    TFileBytes& Check(bool spoil = false) {
        // The value itself is not folded. Spoiling turns over the lowest bit of its first byte, so
        // the record keeps its length and only the comparison can fail.
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<char>(check_[i] ^ (spoil && i == 0 ? 1 : 0)));
        check_ = {};
        return *this;
    }
    std::string Bytes;

private:
    TFileBytes& Folded(const std::string& b) {
        // The position counts from the start of this call, not of the record: Byte(4) followed by
        // "echo" puts both 04 and 'e' into slot 0. Joining two calls into one would change the
        // check value.
        for (std::size_t i = 0; i < b.size(); ++i)
            check_[i % 4] ^= static_cast<std::uint8_t>(b[i]);
        Bytes += b;
        return *this;
    }
    std::array<std::uint8_t, 4> check_{};
};

using TPairs = std::vector<std::pair<std::string, std::string>>;
using TRuleList = std::vector<std::pair<std::uint8_t, std::string>>;

inline TFileBytes& TagRecord(TFileBytes& b, const std::string& name, std::uint8_t endTag,
                             std::uint8_t structural, std::uint8_t dontInterpret,
                             const TPairs& attrs, const TRuleList& rules = {}, bool spoil = false) {
    b.Str(name)
        .Byte(endTag)
        .Byte(structural)
        .Byte(dontInterpret)
        .Count(static_cast<std::uint32_t>(attrs.size()));
    for (auto& [n, t] : attrs)
        b.Str(n).Str(t);
    b.Count(static_cast<std::uint32_t>(rules.size()));
    for (auto& [k, n] : rules)
        b.Byte(k).Str(n);
    return b.Check(spoil);
}

// A kind other than ttWML and ttXML gets the HTML code.
inline std::uint32_t TagCode(TTagType kind) {
    return kind == ttWML ? FileCode::WML : kind == ttXML ? FileCode::XML : FileCode::HTML;
}

// A model with a few types and a rules holder, and the target the readers
// and writers work on.
struct TMarkupModel {
    TMarkupModel() {
        ref.Syntax = &syntax;
        caption = Make("Caption");
        text = Make("Text");
        color = Make("Color");
    }

    // The type stays with `types`, which also does the renaming; the caller gets a plain pointer
    // and frees nothing.
    TType* Make(const std::string& name) {
        TType* t = types.Add<TTextType>();
        types.Rename(t, name);
        return t;
    }

    std::string State() const { return MarkupState::Dump(ref, syntax); }

    std::string SaveTags(TTagType kind, TStream* index = nullptr) {
        TMemoryStream out;
        SaveMarkup(target, out, kind, index);
        return out.Bytes();
    }
    std::string SaveCSSBytes() {
        TMemoryStream out;
        SaveCSS(target, out);
        return out.Bytes();
    }
    std::string SaveSSIBytes() {
        TMemoryStream out;
        SaveSSI(target, out);
        return out.Bytes();
    }

    TTagRulesSet* Rules(TTagType kind, const std::string& name) const {
        return syntax.GetRules(kind)->FindTagRules(name);
    }
    std::vector<std::string> Names(TTagType kind) const {
        std::vector<std::string> names;
        for (auto& e : ref.Tags(kind))
            names.push_back(e.Name());
        return names;
    }
    std::vector<std::string> RulesSetNames(TTagType kind) const {
        std::vector<std::string> names;
        for (TRulesSet* set : *syntax.GetRules(kind))
            names.push_back(set->Name());
        return names;
    }

    // The order of these members matters: ref takes the address of types, and target is built from
    // ref, syntax and types, so those must be declared before it.
    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TRefTarget target{ref, syntax, types};
    TType* caption;
    TType* text;
    TType* color;
};

class MarkupFilesTest : public ::testing::Test, public TMarkupModel {};

using TStrings = std::vector<std::string>;
