#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The small window shown while the references are read: a bar from 0 to 100
// and one line of text under it.
class TfrmLoading : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLoading(QWidget* parent = nullptr);

    void SetProgress(int percent);
    void SetStatus(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Loading blocks the event loop, so each change is painted at once.
    void Refresh();

    QProgressBar* pbarLoading;
    QLabel* lblStatus;
};
