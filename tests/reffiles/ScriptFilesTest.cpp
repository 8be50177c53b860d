/*
 * Checks how JavaScript, PHP and ASP reference files are read and written by comparing bytes and
 * model state. TScriptModel supplies a small model: tests fill it through Operator and Rules,
 * Saved turns it into file bytes, Load reads such bytes back, and Dump renders one kind as text
 * for comparison. Expected bytes are spelled out or built with TFileBytes, which computes the
 * check values on its own, so reader and writer cannot confirm each other's mistakes. Loads that
 * fail must leave the model as it was, and saves that are refused must write nothing and keep the
 * modified flag.
 */
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"
#include "reffiles/ScriptFilesBytes.h"
#include "types/PropTypeSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TOperandSpec {
    std::string name;
    TType* type = nullptr;
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned because a plain char may be negative from 0x80 on, which would
    // make the index negative. 0xAC gives digits 10 and 12, written as AC.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

}  // namespace

// A model with its rules and a few types, and what the tests ask of it.
struct TScriptModel {
    TScriptModel() {
        // This points to the model's own member, so a TScriptModel must stay where it was built: a
        // copy would still refer to the original's rules.
        ref.Syntax = &syntax;
        number = Make("Number");
        t = Make("T");
    }

    TType* Make(const std::string& name) {
        auto* type = types.Add<TTextType>();
        types.Rename(type, name);
        return type;
    }

    TOperatorRulesSet& Rules(TTagType kind, const std::string& name) {
        return *static_cast<TOperatorRulesSet*>(syntax.GetRules(kind)->AddRulesSet(name));
    }

    TAttrList& Operator(TTagType kind, const std::string& name,
                        std::initializer_list<TOperandSpec> operands = {}) {
        auto list = std::make_unique<TAttrList>();
        for (const auto& o : operands)
            list->Add(o.name, o.type);
        // list is null after the move, so the reference handed back comes from the new entry,
        // which owns the operands from here on.
        return *ref.Tags(kind).Add(name, std::move(list))->Object;
    }

    // Everything a reader or writer touches for a kind, as one text: the
    // names in order, operands with types, the rules of each name (a missing
    // set or operand shows as an empty one), and the modified flag.
    std::string Dump(TTagType kind) {
        std::string out;
        TRefRules* rules = syntax.GetRules(kind);
        for (const auto& entry : ref.Tags(kind)) {
            out += entry.Name() + "[";
            const TOperatorRulesSet* set = rules ? rules->FindOperatorRules(entry.Name()) : nullptr;
            out += set ? set->Description + "|" + set->Template : "|";
            out += "](";
            for (const TAttr& a : *entry.Object) {
                out += a.Name + ":" + (a.Type ? a.Type->Name() : "-");
                const TOperandProp* p = set ? set->FindOperand(a.Name) : nullptr;
                // The optional digit and the prefix stand together without a separator: an
                // optional x of type Number with prefix "(", suffix ")" and description "a number"
                // reads "x:Number/1(/)/a number," in the dump.
                out += "/" + std::to_string(p && p->Optional) + (p ? p->Prefix : "") + "/" +
                       (p ? p->Suffix : "") + "/" + (p ? p->Description : "") + ",";
            }
            out += ");";
        }
        return out + (ref.Modified(kind) ? " modified" : "");
    }

    // Saving clears the modified flag of the kind, so a Dump that should show it has to be taken
    // first. ttASP and ttASPLang both end up in SaveASP, since one file holds the directives and
    // the language operators.
    std::string Saved(TTagType kind) {
        TMemoryStream out;
        if (kind == ttJS)
            SaveJavaScript(target, out);
        else if (kind == ttPHP)
            SavePHP(target, out);
        else
            SaveASP(target, out);
        return out.Bytes();
    }

    void Load(TTagType kind, const std::string& bytes) {
        if (kind == ttJS)
            LoadJavaScript(target, bytes);
        else if (kind == ttPHP)
            LoadPHP(target, bytes);
        else
            LoadASP(target, bytes);
    }

    // Members are built in this order and destroyed in reverse: ref takes the address of types and
    // target is made from the three before it, so types has to come first and goes last.
    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TRefTarget target{ref, syntax, types};
    TType* number;
    TType* t;
};

class ScriptFilesTest : public ::testing::Test, public TScriptModel {};

TEST_F(ScriptFilesTest, OperandWithoutRulesIsWrittenAsZeroAndThreeEmptyStrings) {
    // Code and count stay out of the check value. Each item is folded from the first check byte
    // on, so the one-character texts and single bytes all land there: 01 ^ 66 ^ 01 ^ 01 ^ 78 ^ 01
    // ^ 54 = 4A, and the other three bytes stay 00.
    Operator(ttJS, "f", {{"x", t}});
    // code, count, then f, no description, no template, one operand x of type
    // T, 00 00 00 00 for its missing rules, and the check value.
    EXPECT_EQ(Hex(Saved(ttJS)), "AC E4 0A 10 01 00 00 00 01 66 00 00 01 00 01 78 01 54 00 00 00 "
                                "00 4A 00 00 00 ");
}

TEST_F(ScriptFilesTest, OperatorFilesFollowTheLayoutAndReadBackTheSame) {
    for (TTagType kind : {ttJS, ttPHP}) {
        SCOPED_TRACE(kind);
        Operator(kind, "Math\\abs", {{"x", number}});
        auto& abs = Rules(kind, "Math\\abs");
        abs.Description = "Absolute value";
        abs.Template = "Math.abs({%x})";
        auto* x = abs.AddRule("x");
        x->Optional = true;
        x->Prefix = "(";
        x->Suffix = ")";
        x->Description = "a number";
        Operator(kind, "eval");
        Rules(kind, "eval").Template = "eval()";
        Operator(kind, "g", {{"a", nullptr}, {"b", t}});  // no rules set at all
        ref.SetModified(kind, true);

        TFileBytes expected;
        expected.Raw32(kind == ttJS ? FileCode::JavaScript : FileCode::PHP).Raw32(3);
        // Each operator record ends with a check value of its own; Check starts again from zero
        // for the next one. For eval, which has no operands, the count is 0 and the check value
        // follows at once.
        expected.Str("Math\\abs").Str("Absolute value").Str("Math.abs({%x})").U16(1);
        expected.Operand("x", "Number", true, "(", ")", "a number").Check();
        expected.Str("eval").Str("").Str("eval()").U16(0).Check();
        expected.Str("g").Str("").Str("").U16(2).Operand("a", "").Operand("b", "T").Check();

        std::string dump = Dump(kind);
        std::string bytes = Saved(kind);
        EXPECT_EQ(Hex(bytes), Hex(expected.bytes));
        EXPECT_FALSE(ref.Modified(kind)) << "the writer clears the flag";

        TScriptModel other;
        other.Load(kind, bytes);
        EXPECT_EQ(other.Dump(kind) + " modified", dump);
        EXPECT_EQ(other.ref.Tags(kind).Name(0), "Math\\abs") << "the folder stays in the name";
        EXPECT_EQ(other.ref.Tags(kind).Object(0)->Type(0), other.number);
        EXPECT_EQ(Hex(other.Saved(kind)), Hex(bytes));
    }
}

TEST_F(ScriptFilesTest, ReadingAgainUpdatesRulesInPlace) {
    auto file = [](const std::string& description, const std::string& prefix) {
        return TFileBytes()
            .Raw32(FileCode::JavaScript)
            .Raw32(1)
            .Str("f")
            .Str(description)
            .Str("f({%x})")
            .U16(1)
            .Operand("x", "T", false, prefix)
            .Check()
            .bytes;
    };
    // gone is in memory but not in the file: loading drops it from the operators, yet its rules
    // set has to survive.
    Operator(ttJS, "gone");
    Rules(ttJS, "gone").Description = "kept";
    LoadJavaScript(target, file("one", "a"));
    TOperatorRulesSet* f = syntax.GetRules(ttJS)->FindOperatorRules("f");
    f->AddRule("z")->Prefix = "only in memory";

    LoadJavaScript(target, file("two", "b"));
    // The same address proves that the set was updated and not replaced, so pointers to it stay
    // valid over a reload.
    EXPECT_EQ(syntax.GetRules(ttJS)->FindOperatorRules("f"), f);
    EXPECT_EQ(syntax.GetRules(ttJS)->Count(), 2) << "one set per name: gone and f";
    EXPECT_EQ(Dump(ttJS), "f[two|f({%x})](x:T/0b//,);");
    EXPECT_EQ(f->FindOperand("z")->Prefix, "only in memory");
    EXPECT_EQ(syntax.GetRules(ttJS)->FindOperatorRules("gone")->Description, "kept");
}

TEST_F(ScriptFilesTest, NamesThatDifferInCaseKeepTheirOwnRules) {
    // Rules are looked up with regard to case, unlike type names: if item and Item shared one set,
    // the second record would overwrite the first and both would show upper.
    std::string bytes = TFileBytes()
                            .Raw32(FileCode::JavaScript)
                            .Raw32(2)
                            .Str("item")
                            .Str("lower")
                            .Str("")
                            .U16(0)
                            .Check()
                            .Str("Item")
                            .Str("upper")
                            .Str("")
                            .U16(0)
                            .Check()
                            .bytes;
    LoadJavaScript(target, bytes);
    EXPECT_EQ(Dump(ttJS), "item[lower|]();Item[upper|]();");
    EXPECT_EQ(Saved(ttJS), bytes);
}

TEST_F(ScriptFilesTest, TypeNamesAreFoundWithoutRegardToCase) {
    struct Case {
        const char* stored;
        const char* found;    // "-" for none
        const char* written;  // what a new save stores
    } cases[] = {
        {"Number", "Number", "Number"},
        {"nUMBER", "Number", "Number"},
        {"Unknown", "-", ""},
        {"", "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto file = [](const std::string& type) {
            return TFileBytes()
                .Raw32(FileCode::PHP)
                .Raw32(1)
                .Str("f")
                .Str("")
                .Str("")
                .U16(1)
                .Operand("x", type)
                .Check()
                .bytes;
        };
        LoadPHP(target, file(c.stored));
        TType* type = ref.Tags(ttPHP).Object(0)->Type(0);
        EXPECT_EQ(type ? type->Name() : "-", c.found);
        // What was found is what gets stored: nUMBER comes back as Number, while Unknown has no
        // type to take a name from and is saved with an empty one, so the original text is lost.
        EXPECT_EQ(Saved(ttPHP), file(c.written));
    }
}

TEST_F(ScriptFilesTest, ReadOperatorAppendsOneRecord) {
    Operator(ttJS, "first");
    // The reader starts directly at a record, with no code or count before it, and must stop right
    // behind the record's check value.
    auto reader = THTMLRefStream::CreateReader(
        TFileBytes().Str("second").Str("d").Str("t").U16(0).Check().bytes);
    ReadOperator(target, reader, ttJS);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(Dump(ttJS), "first[|]();second[d|t]();");
}

TEST_F(ScriptFilesTest, DamagedOperatorFileLeavesTheKindAsItWas) {
    TFileBytes good;
    good.Raw32(FileCode::JavaScript).Raw32(2);
    good.Str("a").Str("new").Str("").U16(1).Operand("x", "T").Check();
    good.Str("b").Str("").Str("").U16(0).Check();
    std::string bytes = good.bytes;
    std::string flipped = bytes;
    flipped.back() ^= 1;
    std::string countTooHigh = bytes;
    // Byte 4 is the low byte of the operator count, which follows the four bytes of the code; it
    // goes from 2 to 3 while two records are present.
    countTooHigh[4] = 3;

    // Cut after 20 bytes, the file ends between the length 01 of x's type name and its T: 8 bytes
    // of code and count, 2 for a, 4 for new, 1 for the empty template, 2 for the operand count, 2
    // for x and 1 for the length.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"code only", bytes.substr(0, 4)},
        {"code of another file", TFileBytes().Raw32(FileCode::PHP).bytes + bytes.substr(4)},
        {"more operators promised than present", countTooHigh},
        {"ends inside an operand", bytes.substr(0, 20)},
        {"ends inside a check value", bytes.substr(0, bytes.size() - 1)},
        {"check value differs", flipped},
        {"operand count beyond the data",
         TFileBytes().Raw32(FileCode::JavaScript).Raw32(1).Str("a").Str("").Str("").U16(500).bytes},
    };
    // The old operator has the name of the file's first record, so a reader that applied records
    // one by one would be caught by the cases damaged further on.
    Operator(ttJS, "a", {{"old", number}});
    auto& rules = Rules(ttJS, "a");
    rules.Description = "old";
    rules.AddRule("old")->Prefix = "p";
    ref.SetModified(ttJS, true);
    const std::string before = Dump(ttJS);
    const TAttrList* operands = ref.Tags(ttJS).Object(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(LoadJavaScript(target, c.bytes), EAbort);
        EXPECT_EQ(Dump(ttJS), before);
        EXPECT_EQ(ref.Tags(ttJS).Object(0), operands) << "not even rebuilt";
    }
    LoadJavaScript(target, bytes);
    EXPECT_EQ(Dump(ttJS), "a[new|](x:T/0//,);b[|]();");
}

TEST_F(ScriptFilesTest, AspFilesOfBothCodes) {
    TFileBytes directives;
    directives.Raw32(2).Str("LANGUAGE").Str("T").Check().Str("LCID").Str("Number").Check();
    const std::string directivesOnly =
        TFileBytes().Raw32(FileCode::ASPDirectives).Append(directives.bytes).bytes;
    const std::string newCode = TFileBytes().Raw32(FileCode::ASP).Append(directives.bytes).bytes;
    TFileBytes ops;
    ops.Raw32(1).Str("Session\\Abandon").Str("Ends").Str("Session.Abandon").U16(0).Check();

    struct Case {
        const char* what;
        std::string file;
        const char* language;  // kind 7 after loading
        // Saving writes the new code and an operator count whatever was loaded; files that ended
        // after the directives gain four zero bytes.
        std::string resaved;
    } cases[] = {
        {"directives only", directivesOnly, "", newCode + TFileBytes().Raw32(0).bytes},
        {"new code ending after the directives", newCode, "",
         newCode + TFileBytes().Raw32(0).bytes},
        {"new code with language operators", newCode + ops.bytes,
         "Session\\Abandon[Ends|Session.Abandon]();", newCode + ops.bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the first two cases would pass even if a file without operators left the
        // old ones in place.
        Operator(ttASPLang, "left over");
        ref.SetModified(ttASP, true);
        LoadASP(target, c.file);
        // The directives are operands of a single entry named @ASP; the file stores just name and
        // type for them, so the rule fields of the dump stay empty and the optional digit 0.
        EXPECT_EQ(Dump(ttASP), "@ASP[|](LANGUAGE:T/0//,LCID:Number/0//,);");
        EXPECT_EQ(Dump(ttASPLang), c.language);
        EXPECT_EQ(Hex(Saved(ttASP)), Hex(c.resaved));
    }
}

TEST_F(ScriptFilesTest, AspWithoutDirectivesEntryIsWrittenWithNone) {
    Operator(ttASPLang, "op");
    std::string bytes = Saved(ttASP);
    EXPECT_EQ(bytes, TFileBytes()
                         .Raw32(FileCode::ASP)
                         .Raw32(0)
                         .Raw32(1)
                         .Str("op")
                         .Str("")
                         .Str("")
                         .U16(0)
                         .Check()
                         .bytes);
    TScriptModel other;
    other.Load(ttASP, bytes);
    // Reading creates the @ASP entry even for a count of 0, so an absent entry comes back as an
    // empty one.
    EXPECT_EQ(other.Dump(ttASP), "@ASP[|]();");
}

TEST_F(ScriptFilesTest, DamagedAspFileLeavesDirectivesAndOperatorsAsTheyWere) {
    TFileBytes good;
    good.Raw32(FileCode::ASP).Raw32(1).Str("NEW").Str("T").Check();
    good.Raw32(1).Str("newop").Str("").Str("").U16(0).Check();
    std::string badDirective = good.bytes;
    // The directive starts at byte 8: length 03, NEW at 9 to 11, length 01 at 12 and T at 13,
    // which becomes U. Its check value takes 14 to 17, so the operator count starts at 18, the
    // byte changed below.
    badDirective[8 + 5] ^= 1;  // inside the directive's type name
    std::string opsBeyond = good.bytes;
    opsBeyond[8 + 10] = 9;  // the language operator count

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown code", TFileBytes().Raw32(FileCode::JavaScript).bytes + good.bytes.substr(4)},
        {"directive check value differs", badDirective},
        {"more operators promised than present", opsBeyond},
        {"operator count cut short", good.bytes.substr(0, 8 + 10 + 2)},
    };
    Operator(ttASP, "@ASP", {{"OLD", t}});
    Operator(ttASPLang, "oldop");
    Rules(ttASPLang, "oldop").Description = "kept";
    ref.SetModified(ttASP, true);
    // Directives precede the operators in the file, so both dumps are compared: a broken operator
    // part must not leave the new directives behind.
    const std::string before = Dump(ttASP) + Dump(ttASPLang);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(LoadASP(target, c.bytes), EAbort);
        EXPECT_EQ(Dump(ttASP) + Dump(ttASPLang), before);
    }
}

TEST_F(ScriptFilesTest, WhatTheFileCannotHoldIsRefusedBeforeWriting) {
    // One more than a length byte can express; 256 would be stored as 0.
    const std::string long256(256, 'L');
    struct Case {
        const char* what;
        TTagType kind;
        std::function<void(TScriptModel&)> fill;
        std::string message;
    } cases[] = {
        {"operands beyond 65535", ttJS,
         [](TScriptModel& f) {
             auto& op = f.Operator(ttJS, "many");
             // 65536 does not fit the two-byte operand count, where it would wrap to 0.
             for (int i = 0; i < 65536; ++i)
                 op.Add("o", nullptr);
         },
         "The operator \"many\" has 65536 operands; at most 65535 can be saved. Nothing was "
         "written."},
        {"operator name", ttPHP, [&](TScriptModel& f) { f.Operator(ttPHP, long256); },
         "The name of the operator \"" + std::string(60, 'L') +
             "...\" is longer than 255 characters and cannot be saved. Nothing was written."},
        {"description", ttJS,
         [&](TScriptModel& f) {
             f.Operator(ttJS, "d");
             f.Rules(ttJS, "d").Description = long256;
         },
         "The description of the operator \"d\" is longer than 255 characters and cannot be "
         "saved. Nothing was written."},
        {"template", ttASPLang,
         [&](TScriptModel& f) {
             f.Operator(ttASPLang, "t");
             f.Rules(ttASPLang, "t").Template = long256;
         },
         "The template of the operator \"t\" is longer than 255 characters and cannot be saved. "
         "Nothing was written."},
        {"operand type name", ttJS,
         [&](TScriptModel& f) {
             f.Operator(ttJS, "op", {{"x", f.Make(long256)}});
         },
         "The type name of the operand \"x\" of the operator \"op\" is longer than 255 "
         "characters and cannot be saved. Nothing was written."},
        {"operand suffix", ttJS,
         [&](TScriptModel& f) {
             f.Operator(ttJS, "op", {{"x", nullptr}});
             f.Rules(ttJS, "op").AddRule("x")->Suffix = long256;
         },
         "The suffix of the operand \"x\" of the operator \"op\" is longer than 255 characters "
         "and cannot be saved. Nothing was written."},
        {"directive type name", ttASP,
         [&](TScriptModel& f) {
             f.Operator(ttASP, "@ASP", {{"CODEPAGE", f.Make(long256)}});
         },
         "The type name of the ASP directive \"CODEPAGE\" is longer than 255 characters and "
         "cannot be saved. Nothing was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TScriptModel f;
        c.fill(f);
        f.ref.SetModified(c.kind, true);
        TMemoryStream out;
        try {
            if (c.kind == ttJS)
                SaveJavaScript(f.target, out);
            else if (c.kind == ttPHP)
                SavePHP(f.target, out);
            else
                SaveASP(f.target, out);
            ADD_FAILURE() << "saved";
        } catch (const EError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Size 0 shows that the limits are checked before the first byte goes out, code included;
        // the flag stays set because the changes are still unsaved.
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_TRUE(f.ref.Modified(c.kind));
    }
}

TEST_F(ScriptFilesTest, LongestTextsAndMostOperandsRoundTrip) {
    // These are the largest values the length byte and the two-byte count can hold, one below
    // those refused above, so a limit check that is off by one fails in one of the two tests.
    auto& op = Operator(ttJS, std::string(255, 'n'));
    for (int i = 0; i < 65535; ++i)
        op.Add("o", t);
    Rules(ttJS, std::string(255, 'n')).Template = std::string(255, 't');
    std::string bytes = Saved(ttJS);
    TScriptModel other;
    other.Load(ttJS, bytes);
    EXPECT_EQ(other.ref.Tags(ttJS).Object(0)->Count(), 65535);
    EXPECT_EQ(other.Saved(ttJS), bytes);
}
