/*
 * Declares the Qt message box and file dialog classes, which hold nothing but an optional parent
 * widget.
 */
#pragma once
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

class QWidget;

class TQtMessages : public IMessages {
public:
    explicit TQtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;

private:
    /* Not owned. It must outlive this object, because Show hands it to Qt on each call. */
    QWidget* parent_;
};

class TQtFileDialogs : public IFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    bool OpenFile(const TFileDialogRequest& request, std::string& chosen) override;
    bool SaveFile(const TFileDialogRequest& request, std::string& chosen) override;

private:
    QWidget* parent_;
};
