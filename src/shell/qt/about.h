#pragma once
#include <QDialog>

#include <string>

// The about box: icon, product line, version with the program file's date,
// two lines about the program, and an Ok button that closes it.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* parent = nullptr);
    // With the file whose date the version line shows.
    TAboutFrm(const std::string& programFile, QWidget* parent);

    // "Version 5.00 - " and the file's last-modified date in the user's short
    // date format; without the date when the file cannot be examined.
    static QString VersionLine(const std::string& programFile);
};
