/*
 * Holds two constant tables read by position: Kinds by the number of a TTagType, RefFiles by that
 * of a TRefFile, so each row must stand at its enumerator's place.
 */
#include "base/Kinds.h"

#include "base/Texts.h"

// Rows 3 and 7 both name the ASP file, because directives and operators share it.
const std::array<TKindInfo, TagTypeCount> Kinds = {{
    {"HTML", TRefFile::HTML, TRulesKind::Tags},
    {"CSS", TRefFile::CSS, TRulesKind::None},
    {"SSI", TRefFile::SSI, TRulesKind::None},
    {"ASP", TRefFile::ASP, TRulesKind::None},
    {"WML", TRefFile::WML, TRulesKind::Tags},
    {"XML", TRefFile::XML, TRulesKind::Tags},
    {"JavaScript", TRefFile::JavaScript, TRulesKind::Operators},
    {"ASP", TRefFile::ASP, TRulesKind::Operators},
    {"PHP", TRefFile::PHP, TRulesKind::Operators},
    {"Perl", std::nullopt, TRulesKind::None},
    {"Text", std::nullopt, TRulesKind::None},
    {"HTML", std::nullopt, TRulesKind::SharesHTML},
}};

// XML comes before WML here, as in TRefFile; TTagType has them the other way round.
const std::array<TRefFileInfo, RefFileCount> RefFiles = {{
    {"Types", "types.ref", Texts::MissingTypes},
    {"HTML", "html40.ref", Texts::MissingHTML},
    {"CSS", "css20.ref", Texts::MissingCSS},
    {"SSI", "ssi.ref", Texts::MissingSSI},
    {"ASP", "asp.ref", Texts::MissingASP},
    {"XML", "xml.ref", Texts::MissingXML},
    {"WML", "wml.ref", Texts::MissingWML},
    {"JavaScript", "javascript.ref", Texts::MissingJavaScript},
    {"PHP", "php.ref", Texts::MissingPHP},
    {"Compatibility", "compat.ref", Texts::MissingCompat},
}};
