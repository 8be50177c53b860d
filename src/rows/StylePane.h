#pragma once
// What the style page of the property pane shows for one CSS style property,
// filled from the model and written back to it without any widget.
#include "rows/CheckItems.h"

#include <cstddef>
#include <string>
#include <vector>

class IMessages;
class THTMLReference;

struct TStylePane {
    // The style property the page was filled for.
    std::string Property;
    // The HTML tags that have a style attribute, sorted; checked when the
    // tag's own style set holds the property.
    TCheckItems Tags;
    // Every other style property, sorted; checked when it is recorded as a
    // sub-property of the property. Its ancestors (and the property itself
    // in another case) are disabled: a property cannot contain its parent.
    TCheckItems SubStyles;
};

// The sorted order of the HTML tags that take styles, kept between fills by
// a page that is filled again and again: finding that the tags are those of
// the last fill costs far less than sorting every tag again.
struct TStyleTagOrder {
    std::vector<std::string> Names;   // the tags of the last fill, in the model's order
    std::vector<std::size_t> Sorted;  // their positions in sorted order
};

// `tagOrder`, when given, is used and updated; a fill without it sorts.
TStylePane LoadStylePane(const THTMLReference& ref, const std::string& property,
                         TStyleTagOrder* tagOrder = nullptr);

// "&Auto define": checks exactly the sub-styles named after the property, a
// "-" and one more part (border-top for border, not border-top-width), the
// disabled ones included.
void AutoDefineSubStyles(TStylePane& pane);

// Asks to confirm the changes; after No nothing is written and the result is
// false. Otherwise every sub-style pair and every tag's style set follows the
// page, and CSS is marked modified.
bool ApplyStylePane(THTMLReference& ref, const TStylePane& pane, IMessages& messages);
