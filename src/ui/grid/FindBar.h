#pragma once
#include "rows/RowFilter.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IRowSetObserver;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TGroupedModel;
class TGroupedView;
class TRowSet;
struct TGroupStep;

// The bar above a grid that finds rows: the text, the column it is looked for
// in (the choices of its fields) and whether the other rows are hidden. It
// holds the controls only; TGridFind does the finding on a row set, and a
// list of another kind asks TRowFind about its cells.
//
// Keys: Enter in the field asks for the next row found, Shift+Enter for the
// previous one; Esc anywhere in the bar asks to close it.
class TFindBar : public QWidget {
    Q_OBJECT
public:
    // The fields outlive the bar.
    explicit TFindBar(QWidget* parent = nullptr, const TFindFields& fields = ReferenceFindFields());

    const TFindFields& Fields() const { return fields_; }
    QString Text() const;
    // The choice of "Look in", by position among the fields' choices.
    int Column() const;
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
    void showEvent(QShowEvent* event) override;

private:
    const TFindFields& fields_;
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

// What the find bar does to a grid of a row set (the bar's fields name its
// fields): finds the rows of its text, hides the
// others when asked (a row filter of the grouped model, so that only the tree
// is rebuilt), keeps the rows added or changed meanwhile, counts the rows
// found in a label and steps from one to the next.
class TGridFind : public QObject {
    Q_OBJECT
public:
    // What the finder asks of the window it works in.
    struct THooks {
        // Runs a step that may fail: a refusal ends it quietly, any other
        // failure is shown.
        std::function<void(const std::function<void()>&)> Run;
        // Scrolls the current row into view, where it belongs.
        std::function<void()> ShowCurrentRow;
        // Every row is hidden: the grid has lost its current row without
        // telling anyone.
        std::function<void()> CurrentLost;
    };

    // `count` may be null, for a window without a status line.
    TGridFind(TFindBar& bar, TRowSet& rows, TGroupedModel& model, TGroupedView& view, QLabel* count,
              THooks hooks, QObject* parent = nullptr);
    ~TGridFind() override;

    // Opens the bar with its field focused.
    void Show();
    // Closes the bar: every row is shown again and the current row stays.
    void Close();
    // Goes to the next (+1) or previous (-1) row found, in display order,
    // round the end; opens the bar when it has no text.
    void Step(int step);
    // After every row was built anew from the model.
    void RowsRefilled();
    // Shows the rows the bar hides, for a row another window goes to.
    void ShowAll();
    // The place of a section among all sections, so that a section keeps
    // its colour while others are hidden.
    int SectionPosition(const TGroupStep& section) const;

private:
    TFindBar& bar_;
    TRowSet& rows_;
    TGroupedModel& model_;
    TGroupedView& view_;
    QLabel* count_;  // "N of M rows"
    THooks hooks_;
    TRowFind find_;
    // Pins the rows edited or added while a text is set, and recounts.
    std::unique_ptr<IRowSetObserver> watch_;
    bool countPending_ = false;
    // The rows found by the last refilter, by row; trusted only during the
    // rebuild it makes.
    std::vector<char> matches_;
    bool matchesFresh_ = false;
    // Learnt when rows are hidden.
    std::map<std::string, int, std::less<>> sectionPositions_;
    bool sectionPositionsStale_ = true;

    // The text, column or check box changed: the rows found anew.
    void Refilter();
    // Hides the rows that are not found, or shows them all again.
    void Apply();
    bool Keeps(int row) const;
    // When the current row is hidden, the first row shown becomes current.
    void KeepCurrentRowShown();
    void UpdateCount();
    void UpdateCountLater();
    void ShowCount(int count);
    void KnowSectionPositions();
};
