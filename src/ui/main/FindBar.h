#pragma once
#include "rows/RowFilter.h"

#include <QWidget>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The bar above the main grid that finds rows: the text, the column it is
// looked for in and whether the other rows are hidden. It holds the controls
// only; the window does the finding.
//
// Keys: Enter in the field asks for the next row found, Shift+Enter for the
// previous one; Esc anywhere in the bar asks to close it.
class TFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TFindBar(QWidget* parent = nullptr);

    QString Text() const;
    TFindColumn Column() const;
    bool HideOthers() const;
    // Without Changed.
    void SetHideOthers(bool hide);
    void ClearText();
    // Marks the field as holding a bad expression, with the reason beside it
    // and in its tip; an empty reason takes the mark away.
    void ShowError(const QString& reason);
    QString Error() const;
    // Focuses the field with its text selected, so that typing replaces it.
    void FocusText();
    // The last control of the bar in the tab order, which the grid follows.
    QWidget* LastControl() const;

signals:
    // The text, the column or the hide check box changed.
    void Changed();
    void FindNext();
    void FindPrevious();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblFind = nullptr;
    QLineEdit* edtFind = nullptr;
    QLabel* lblFindColumn = nullptr;
    QComboBox* cboxFindColumn = nullptr;
    QCheckBox* chkHideOthers = nullptr;
    QLabel* lblFindError = nullptr;
    QString tip_;  // the field's own tip, without an error
};

// The test of a find's regular expression, by Qt's engine: the text goes to
// it as Unicode, so case is ignored for every letter of the code page.
TTextTest CompileFindRegex(std::string_view pattern, std::string& error);
