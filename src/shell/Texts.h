#pragma once

// Every text the user sees, in one place.
namespace Texts {

inline constexpr const char* AppTitle = "Marovane";
inline constexpr const char* CaptionError = "Error";
inline constexpr const char* CaptionConfirm = "Confirm";

// Command line
inline constexpr const char* Usage = "marovane [/i:[drive:][\\\"folder\"]]             \r\n\r\n\r\n"
                                     "   /i:path  Path to configuration files\r\n";
inline constexpr const char* InvalidConfigDir = "The path to setting files is not valid";

// Missing reference files at start-up
inline constexpr const char* MissingTypes = "Types reference file is missing.";
inline constexpr const char* MissingHTML = "HTML reference file is missing.";
inline constexpr const char* MissingCSS = "CSS reference file is missing.";
inline constexpr const char* MissingSSI = "SSI reference file is missing.";
inline constexpr const char* MissingASP = "ASP reference file is missing.";
inline constexpr const char* MissingWML = "WML reference file is missing.";
inline constexpr const char* MissingXML = "XML reference file is missing.";
inline constexpr const char* MissingJavaScript = "JavaScript reference file is missing.";
inline constexpr const char* MissingPHP = "PHP reference file is missing.";
inline constexpr const char* MissingCompat = "Browser compatibility reference file is missing.";

// Loading the references
inline constexpr const char* TryToFind = "\rDo you want to try to find the proper file?";
inline constexpr const char* WrongOrDamagedFile = "Reference file %s is wrong or damaged.";
inline constexpr const char* OpenFilter =
    "HTML references (html*.ref)|html*.ref|CSS references (css*.ref)|css*.ref|"
    "ASP referebces (asp*.ref)|asp*.ref|SSI references (ssi*.ref)|ssi*.ref|"
    "XML references (xml*.ref)|xml*.ref|WML references (wml*.ref)|wml*.ref|"
    "All reference files (*.ref)|*.ref|All files (*.*)|*.*";
inline constexpr const char* SaveFilter = "All reference files (*.ref)|*.ref|All files (*.*)|*.*";

// Compatibility codes as the grids show them: value = stored code - 1, -1 = none
inline constexpr const char* CompatDescriptions[] = {
    "HTML Standard",      "Microsoft Internet Explorer",
    "Netscape Navigator", "W3C HTML 4.01 Specification",
    "Obsolete",           "W3C XHTML 1.0",
    "WAPForum WML 1.0"};
inline constexpr const char* CompatNone = "N/A";

// Placeholders for windows that arrive later
inline constexpr const char* NotAvailableYet = "This part of Marovane is not available yet.";

} // namespace Texts
