#pragma once
// The program's own pictures. Each size of an icon is drawn when it is first
// shown and then kept, so that the start neither searches an icon theme nor
// decodes an image, and an icon never shown costs nothing.
class QIcon;
class QPainter;

// The pictures of the commands. A new command's picture is a name here and
// its line in the table of Icons.cpp.
enum class TIconKind {
    Open,
    Save,
    Delete,
    AddAttribute,
    ShowProperties,
    EditType,
    NewType,
    ShowTypes,
    Undo,
    Redo,
};

// One icon per kind, shared by every command that shows it.
const QIcon& CommandIcon(TIconKind kind);

// Paints a picture into a square of `size` pixels; `variant` tells which of
// a family of pictures.
using TIconPainter = void (*)(QPainter& painter, int size, int variant);

// An icon that `paint` draws at each size asked for; the disabled and other
// modes come from the style, as for an icon made of images.
QIcon DrawnIcon(TIconPainter paint, int variant = 0);
