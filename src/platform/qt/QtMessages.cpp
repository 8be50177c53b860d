/*
 * Shows message boxes and file dialogs with Qt Widgets and turns the user's choice back into the
 * program's own types. Show maps the icon and button enums to their QMessageBox values and maps
 * the pressed button back to an answer. OpenFile and SaveFile share RunFileDialog and differ only
 * in its save flag. Both kinds of dialog run modally through exec, so a call returns only once the
 * user has closed the window.
 */
#include "platform/qt/QtMessages.h"

#include "platform/qt/QtText.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

// "\r\n" and a lone "\r" are both one line break in a message text.
QString MessageText(const std::string& text) {
    QString s = ToQString(text);
    // The pair goes first: replacing a lone "\r" first would turn "\r\n" into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// "Desc|*.a;*.b|All|*" -> "Desc (*.a *.b);;All (*)"; a description that
// already ends with its patterns in brackets ("All files (*.*)") keeps them
// once.
QStringList NameFilters(const std::string& filter) {
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    // Reads description and patterns in pairs. A last description without patterns is dropped, so
    // "A|*.a|B" gives one filter and an empty string gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        // Built while the patterns still have their semicolons, as the description does: "Text
        // (*.a;*.b)" is cut to "Text" before the spaced form is added.
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        if (description.endsWith(shown))
            description = description.chopped(shown.size()).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

// Returns false and leaves chosen untouched when the user cancels.
bool RunFileDialog(QWidget* parent, const TFileDialogRequest& r, bool save, std::string& chosen) {
    QFileDialog dlg(parent, ToQString(r.title));
    if (!parent)
        dlg.setWindowFlag(Qt::WindowStaysOnTopHint);  // above the loading window
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The Qt option has the opposite sense of the request's flag, hence the negation.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    QStringList filters = NameFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1, so 2 selects filters[1]. Zero or a number past the end leaves
        // Qt's own preselection.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dlg.selectNameFilter(filters[r.filterIndex - 1]);
    }
    if (!r.defaultExt.empty())
        dlg.setDefaultSuffix(ToQString(r.defaultExt));
    if (!r.initialDir.empty())
        dlg.setDirectory(PathToQString(r.initialDir));
    // Comes after setDirectory, so that a folder given with the file name is not replaced by
    // initialDir.
    if (!r.fileName.empty())
        dlg.selectFile(PathToQString(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    // Both file modes used here allow a single file, so the first entry is the whole selection.
    chosen = PathFromQString(dlg.selectedFiles().first());
    return true;
}

}  // namespace

TMsgAnswer TQtMessages::Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                             TMsgButtons buttons) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case TMsgIcon::None:
        qicon = QMessageBox::NoIcon;
        break;
    case TMsgIcon::Error:
        qicon = QMessageBox::Critical;
        break;
    case TMsgIcon::Warning:
        qicon = QMessageBox::Warning;
        break;
    case TMsgIcon::Information:
        qicon = QMessageBox::Information;
        break;
    case TMsgIcon::Question:
        qicon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons qbuttons;
    switch (buttons) {
    case TMsgButtons::OK:
        qbuttons = QMessageBox::Ok;
        break;
    case TMsgButtons::OKCancel:
        qbuttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case TMsgButtons::YesNo:
        qbuttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case TMsgButtons::YesNoCancel:
        qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(qicon, ToQString(caption), MessageText(text), qbuttons, parent_);
    // Without a parent the box may come while the always-on-top loading window
    // is up; it must not open behind it.
    if (!parent_)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    int r = box.exec();
    switch (r) {
    case QMessageBox::Yes:
        return TMsgAnswer::Yes;
    case QMessageBox::No:
        return TMsgAnswer::No;
    case QMessageBox::Ok:
        return TMsgAnswer::OK;
    // Cancel has no case of its own. With OKCancel and YesNoCancel it ends up in the last branch,
    // which returns the same answer.
    default:
        // Closing the box with Esc or the title-bar button: the safe answer.
        return buttons == TMsgButtons::OK      ? TMsgAnswer::OK
               : buttons == TMsgButtons::YesNo ? TMsgAnswer::No
                                               : TMsgAnswer::Cancel;
    }
}

bool TQtFileDialogs::OpenFile(const TFileDialogRequest& request, std::string& chosen) {
    return RunFileDialog(parent_, request, false, chosen);
}

bool TQtFileDialogs::SaveFile(const TFileDialogRequest& request, std::string& chosen) {
    return RunFileDialog(parent_, request, true, chosen);
}
