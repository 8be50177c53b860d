#pragma once
#include "shell/WebData.h"
#include "shell/WebImport.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The import window: the sources picked, the plan of importing them as a
// tree by group with a check box per change and per group, the counts of
// what is checked, and "&Apply", which makes the checked changes in the
// model. Esc or Cancel changes nothing. Reading a source shows progress and
// can be cancelled.
class TfrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport(TImportContext& context, QWidget* parent = nullptr);
    ~TfrmImport() override;

    // Reads the context's sources and plans them; false when none could be read.
    bool ReadSources();
    // Reads one more source and plans again; false (after a message, unless
    // cancelled) when it cannot be read.
    bool AddSource(const std::string& path);
    // Whether "&Apply" changed the model. Read once the window has closed.
    bool Applied() const { return applied_; }
    const TImportPlan& Plan() const { return plan_; }

private:
    void Replan();
    void FillTree();
    void SyncChecks();
    void treePlanItemChanged(QTreeWidgetItem* item, int column);
    void btnAddSourceClick();
    void btnApplyClick();

    TImportContext& context_;
    std::vector<TWebSource> sources_;
    TImportPlan plan_;
    bool applied_ = false;
    bool syncing_ = false;

    QListWidget* lboxSources = nullptr;
    QPushButton* btnAddSource = nullptr;
    QCheckBox* chkGlobals = nullptr;
    QCheckBox* chkRetype = nullptr;
    QCheckBox* chkOverwriteCompat = nullptr;
    QTreeWidget* treePlan = nullptr;
    QLabel* lblCounts = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
};
