/*
 * Feeds one input to a script file reader on a model that already holds content, and aborts when
 * the result breaks a rule. A refused load must leave both state dumps unchanged. An accepted one
 * is saved, loaded back into the same model and saved again, and the two saves must be equal byte
 * for byte. The second load stands outside the try, so an exception there escapes instead of
 * counting as a refusal.
 */
#include "MarkupFuzz.h"

#include "reffiles/RefStream.h"

#include <cstdint>
#include <sstream>

// Any bytes as a script file: JavaScript, PHP or ASP by the code they begin
// with; other codes are tried against each reader in turn.
namespace {

// Every operator kind with an operator, its rules and an ASP directive, so
// that a failed load has something to keep.
void AddScriptContent(TFuzzModel& m) {
    // The constructor of TFuzzModel has already made this type, so the lookup relies on a model
    // built that way.
    TType* caption = FindType(m.types, "Caption");
    for (TTagType kind : {ttJS, ttPHP, ttASPLang}) {
        auto operands = std::make_unique<TAttrList>();
        operands->Add("x", caption);
        m.ref.Tags(kind).Add("f", std::move(operands));
        auto* set = static_cast<TOperatorRulesSet*>(m.syntax.GetRules(kind)->AddRulesSet("f"));
        set->Description = "d";
        set->Template = "f({%x})";
        TOperandProp* x = set->AddRule("x");
        x->Optional = true;
        x->Prefix = "<";
        x->Suffix = ">";
        x->Description = "the x";
    }
    // Directives go under ttASP, while the ASP operators above go under ttASPLang.
    auto directives = std::make_unique<TAttrList>();
    directives->Add("LANGUAGE", caption);
    m.ref.Tags(ttASP).Add("@ASP", std::move(directives));
}

std::string ScriptState(const TFuzzModel& m) {
    std::ostringstream s;
    for (TTagType kind : {ttJS, ttPHP, ttASP, ttASPLang}) {
        s << KindNames(kind) << " modified " << m.ref.Modified(kind) << "\n";
        for (auto& e : m.ref.Tags(kind)) {
            s << "  " << e.Name();
            MarkupState::DumpAttrs(s, *e.Object);
            s << "\n";
        }
        const TRefRules* rules = m.syntax.GetRules(kind);
        // Kinds lists ttASP with TRulesKind::None, so its pass may end here, after the directives.
        if (!rules)
            continue;
        for (TRulesSet* set : *rules) {
            auto* op = static_cast<const TOperatorRulesSet*>(set);
            s << "  rules " << op->Name() << " [" << op->Description << "|" << op->Template << "]";
            for (int i = 0; i < op->RuleCount(); ++i) {
                const TOperandProp* p = op->GetRule(i);
                s << " (" << p->Name << " " << p->Optional << " " << p->Prefix << " " << p->Suffix
                  << " " << p->Description << ")";
            }
            s << "\n";
        }
    }
    return s.str();
}

struct TScriptLayout {
    void (*load)(TRefTarget&, const std::string&);
    void (*save)(TRefTarget&, TStream&);
};

const TScriptLayout Layouts[] = {
    {LoadJavaScript, SaveJavaScript}, {LoadPHP, SavePHP}, {LoadASP, SaveASP}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::uint32_t code = 0;
    // Shorter input keeps code 0, since reading four bytes would run past its end.
    if (size >= 4)
        code = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
               std::uint32_t(data[3]) << 24;
    // A foreign code picks the reader by length: 7 bytes give 7 % 3 = 1, the PHP pair of Layouts.
    std::size_t layout = code == FileCode::JavaScript                               ? 0
                         : code == FileCode::PHP                                    ? 1
                         : code == FileCode::ASP || code == FileCode::ASPDirectives ? 2
                                                                                    : size % 3;
    const TScriptLayout& l = Layouts[layout];

    TFuzzModel m;
    AddScriptContent(m);
    // Taken after the content is added, so that it is the state a refused load must leave.
    const std::string before = MarkupState::Dump(m.ref, m.syntax) + ScriptState(m);
    try {
        l.load(m.target, input);
    } catch (const EAbort&) {
        if (MarkupState::Dump(m.ref, m.syntax) + ScriptState(m) != before)
            std::abort();
        return 0;
    }
    TMemoryStream first;
    l.save(m.target, first);
    l.load(m.target, first.Bytes());
    TMemoryStream second;
    l.save(m.target, second);
    if (second.Bytes() != first.Bytes())
        std::abort();
    return 0;
}
