#include "ui/main/EditRefUnit.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"
#include "shell/CompatFiles.h"
#include "shell/Globals.h"
#include "shell/HelpContexts.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "shell/Texts.h"
#include "shell/Windows.h"
#include "shell/qt/loadingdb.h"
#include "types/CSSList.h"
#include "types/PropTypeSupport.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/grid/RowSet.h"

#include <QAction>
#include <QBrush>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

TfrmEditRef::TfrmEditRef(const TEditRefContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("frmEditRef"));
    setWindowTitle(ToQString(Texts::AppTitle));
    CreateActions();
    CreateMenus();
    CreateBars();
    CreateGrid();
    statusBar();  // present, the window writes nothing into it

    resize(1000, 700);
    RestoreBarLayout();
    gridReference->setFocus();
    if (!LoadReferences())
        return;  // never filled: the application ends

    BuildStructuralTags();
    FillTypePickList();
    if (context_.Loading != nullptr)
        context_.Loading->SetProgress(60);
    FillGrid();
    if (context_.Loading != nullptr)
        context_.Loading->hide();
}

TfrmEditRef::~TfrmEditRef() {
    SaveBarLayout();
    // The grid and its model go before the row set they show.
    delete gridReference;
    delete mdlReference;
}

bool TfrmEditRef::LoadReferences() {
    TfrmLoading* loading = context_.Loading;
    if (loading) {
        loading->SetProgress(10);
        loading->SetStatus(ToQString(Texts::LoadingDatabase));
    }
    TLoadContext load{context_.Messages, context_.Dialogs};
    terminated_ = !LoadAllReferences(context_.Globals, context_.Settings, load);
    return !terminated_;
}

QAction* TfrmEditRef::MakeAction(const char* name, const char* caption, int helpContext,
                                 const QKeySequence& shortcut) {
    auto* a = new QAction(ToQString(caption), this);
    a->setObjectName(QLatin1String(name));
    a->setProperty("helpContext", helpContext);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

void TfrmEditRef::CreateActions() {
    using namespace HelpContext;
    for (int k = 0; k < MenuKindCount; ++k) {
        // "actnOpenHTML", "actnSaveJavaScript": the kind as the menu names it.
        std::string kind = Texts::MenuKinds[k];
        std::erase(kind, '&');
        actnOpen[k] = MakeAction(("actnOpen" + kind).c_str(), Texts::MenuKinds[k], OpenReference);
        actnSave[k] = MakeAction(("actnSave" + kind).c_str(), Texts::MenuKinds[k], SaveReference);
        actnSaveAs[k] =
            MakeAction(("actnSaveAs" + kind).c_str(), Texts::MenuKinds[k], SaveReferenceAs);
    }
    actnRevert = MakeAction("actnRevert", Texts::MenuRevert, Revert, QKeySequence("Ctrl+Shift+R"));
    actnSaveAll =
        MakeAction("actnSaveAll", Texts::MenuSaveAll, SaveAll, QKeySequence("Ctrl+Shift+T"));
    actnExit = MakeAction("actnExit", Texts::MenuExit, Exit, QKeySequence("Alt+F4"));
    actnAddHTMLTag = MakeAction("actnAddHTMLTag", Texts::MenuAddHTMLTag, None);
    actnAddCSSRule = MakeAction("actnAddCSSRule", Texts::MenuAddCSSRule, None);
    actnAddSSICommand = MakeAction("actnAddSSICommand", Texts::MenuAddSSICommand, None);
    actnAddXMLElement = MakeAction("actnAddXMLElement", Texts::MenuAddXMLElement, None);
    actnAddWMLTag = MakeAction("actnAddWMLTag", Texts::MenuAddWMLTag, None);
    actnAddScript = MakeAction("actnAddScript", Texts::MenuAddScript, None);
    actnAddAttribute = MakeAction("actnAddAttribute", Texts::MenuAddAttribute, AddAttribute,
                                  QKeySequence("Ctrl+Shift+A"));
    actnDelete = MakeAction("actnDelete", Texts::MenuDelete, Delete, QKeySequence("Ctrl+Shift+D"));
    actnCompatibility = MakeAction("actnCompatibility", Texts::MenuCompatibility, Compatibility);
    actnNewType = MakeAction("actnNewType", Texts::MenuNewType, NewType, QKeySequence("Ctrl+Ins"));
    actnEditType =
        MakeAction("actnEditType", Texts::MenuEditType, EditType, QKeySequence("Ctrl+E"));
    actnShowTypes =
        MakeAction("actnShowTypes", Texts::MenuShowTypes, ShowTypes, QKeySequence("Ctrl+T"));
    actnShowProperties = MakeAction("actnShowProperties", Texts::MenuShowProperties, ShowProperties,
                                    QKeySequence("Ctrl+P"));
    actnShowProperties->setCheckable(true);
    actnColoredSections =
        MakeAction("actnColoredSections", Texts::MenuColoredSections, ColoredSections);
    actnColoredSections->setCheckable(true);
    actnColoredSections->setChecked(true);
    actnHelpContents = MakeAction("actnHelpContents", Texts::MenuHelpContents, HelpContents,
                                  QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeAction("actnWhatsThis", Texts::MenuWhatsThis, WhatsThis);
    actnAbout = MakeAction("actnAbout", Texts::MenuAbout, About);

    auto* st = style();
    for (auto* a : actnOpen)
        a->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    for (auto* a : actnSave)
        a->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnSaveAll->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnDelete->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    actnAddAttribute->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    actnShowProperties->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    actnEditType->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    actnNewType->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    actnShowTypes->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));

    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnShowProperties, &QAction::toggled, this,
            [this] { gridReferenceChangeNode(gridReference->currentIndex()); });
    connect(actnColoredSections, &QAction::toggled, this,
            [this] { gridReference->viewport()->update(); });
    connect(actnAbout, &QAction::triggered, this, [this] { context_.Windows.About(); });
    connect(actnCompatibility, &QAction::triggered, this, [this] {
        // The row being edited goes into the model before the editor shows it.
        gridReference->CommitEdit();
        if (!mdlReference->submit())
            return;
        TCompatContext compat{*context_.Globals.HTMLRef, context_.Settings, context_.Messages,
                              context_.Dialogs, RealFileSystem()};
        if (context_.Windows.Compatibility(compat))
            FillGrid();
    });

    // Commands whose windows and file handling are not part of this version yet.
    for (auto* a : actnOpen)
        a->setEnabled(false);
    for (auto* a : actnSave)
        a->setEnabled(false);
    for (auto* a : actnSaveAs)
        a->setEnabled(false);
    for (QAction* a :
         {actnRevert, actnSaveAll, actnAddHTMLTag, actnAddCSSRule, actnAddSSICommand,
          actnAddXMLElement, actnAddWMLTag, actnAddScript, actnAddAttribute, actnDelete,
          actnNewType, actnEditType, actnShowTypes, actnHelpContents, actnWhatsThis})
        a->setEnabled(false);
}

void TfrmEditRef::CreateMenus() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("barMenu"));
    bar->setWindowTitle(ToQString(Texts::MenuBarCaption));

    auto* file = bar->addMenu(ToQString(Texts::MenuFile));
    auto* open = file->addMenu(ToQString(Texts::MenuOpen));
    open->menuAction()->setProperty("helpContext", HelpContext::OpenReference);
    for (auto* a : actnOpen)
        open->addAction(a);
    file->addAction(actnRevert);
    file->addSeparator();
    auto* save = file->addMenu(ToQString(Texts::MenuSave));
    save->menuAction()->setProperty("helpContext", HelpContext::SaveReference);
    for (auto* a : actnSave)
        save->addAction(a);
    auto* saveAs = file->addMenu(ToQString(Texts::MenuSaveAs));
    saveAs->menuAction()->setProperty("helpContext", HelpContext::SaveReferenceAs);
    for (auto* a : actnSaveAs)
        saveAs->addAction(a);
    file->addAction(actnSaveAll);
    file->addSeparator();
    file->addAction(actnExit);

    auto* edit = bar->addMenu(ToQString(Texts::MenuEdit));
    auto* add = edit->addMenu(ToQString(Texts::MenuAdd));
    for (QAction* a : {actnAddHTMLTag, actnAddCSSRule, actnAddSSICommand, actnAddXMLElement,
                       actnAddWMLTag, actnAddScript})
        add->addAction(a);
    edit->addAction(actnAddAttribute);
    edit->addSeparator();
    edit->addAction(actnDelete);
    edit->addSeparator();
    edit->addAction(actnCompatibility);

    auto* types = bar->addMenu(ToQString(Texts::MenuTypes));
    types->addAction(actnNewType);
    types->addAction(actnEditType);
    types->addSeparator();
    types->addAction(actnShowTypes);

    auto* options = bar->addMenu(ToQString(Texts::MenuOptions));
    options->addAction(actnShowProperties);
    options->addSeparator();
    options->addAction(actnColoredSections);

    auto* help = bar->addMenu(ToQString(Texts::MenuHelp));
    help->addAction(actnHelpContents);
    help->addAction(actnWhatsThis);
    help->addSeparator();
    help->addAction(actnAbout);

    popupGrid = new QMenu(this);
    popupGrid->setObjectName(QStringLiteral("popupGrid"));
    popupGrid->addAction(actnEditType);
    popupGrid->addAction(actnDelete);
    popupGrid->addSeparator();
    popupGrid->addMenu(add);
    popupGrid->addAction(actnAddAttribute);

    // The tool bar's Open and Save buttons drop down the same submenus.
    open->menuAction()->setIcon(actnOpen[0]->icon());
    save->menuAction()->setIcon(actnSave[0]->icon());
    openMenu_ = open;
    saveMenu_ = save;
}

void TfrmEditRef::CreateBars() {
    barStandard = new QToolBar(ToQString(Texts::ToolBarCaption), this);
    barStandard->setObjectName(QStringLiteral("barStandard"));
    barStandard->setAllowedAreas(Qt::TopToolBarArea);
    barStandard->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, barStandard);
    for (QMenu* m : {openMenu_, saveMenu_}) {
        barStandard->addAction(m->menuAction());
        if (auto* button =
                qobject_cast<QToolButton*>(barStandard->widgetForAction(m->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    barStandard->addAction(actnSaveAll);
    barStandard->addSeparator();
    barStandard->addAction(actnAddAttribute);
    barStandard->addAction(actnDelete);
    barStandard->addAction(actnShowProperties);
    barStandard->addSeparator();
    barStandard->addAction(actnEditType);
    barStandard->addAction(actnNewType);
    barStandard->addAction(actnShowTypes);
}

void TfrmEditRef::RestoreBarLayout() {
    QSettings settings(LayoutOrganization, LayoutApplication);
    if (!settings.childGroups().contains(QLatin1String(LayoutGroup)))
        return;
    settings.beginGroup(LayoutGroup);
    restoreState(settings.value(QStringLiteral("Bars")).toByteArray());
}

void TfrmEditRef::SaveBarLayout() {
    QSettings settings(LayoutOrganization, LayoutApplication);
    settings.beginGroup(LayoutGroup);
    settings.setValue(QStringLiteral("Bars"), saveState());
}

// ---- The reference grid ----------------------------------------------------------

namespace {

// Tag names whose rows never show the property pane.
constexpr std::string_view DoctypeTag = "!DOCTYPE";
constexpr std::string_view XmlDeclTag = "?XML";
// The tag of the ASP directives.
constexpr std::string_view DirectivesTag = "@ASP";
// The type of entries whose type and compatibility are not for the user to set.
constexpr std::string_view NoType = "N/A";

bool IsScriptKind(int kind) {
    return kind == ttASP || kind == ttJS || kind == ttASPLang || kind == ttPHP;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The caption of a tag row, by its section; like every grid text, in the
// model's code page.
std::string TagCaption(std::string_view section, std::string_view tag) {
    const std::string t(tag);
    if (section == "ASP")
        return tag == DirectivesTag ? Texts::CaptionDirectives : Texts::CaptionOperator + t;
    if (section == "HTML" || section == "WML")
        return std::string(Texts::ColumnTag) + Texts::GroupCaptionSeparator + t;
    if (section == "XML")
        return Texts::CaptionElement + t;
    if (section == "CSS")
        return StartsWith(tag, "@") ? Texts::CaptionRule + t : t;
    if (section == "SSI")
        return Texts::CaptionCommand + t;
    if (section == "JavaScript" || section == "PHP")
        return Texts::CaptionOperator + t;
    return {};
}

}  // namespace

QColor LightenColor(const QColor& color) {
    auto lighten = [](int c) { return std::min(255, c + ((256 - c) / 5) * 4); };
    return QColor(lighten(color.red()), lighten(color.green()), lighten(color.blue()));
}

const std::array<QRgb, 9> TfrmEditRef::SectionColors = {
    qRgb(128, 0, 0),   qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(128, 128, 0),   qRgb(32, 32, 192),
    qRgb(128, 0, 128), qRgb(41, 82, 123), qRgb(139, 139, 0), qRgb(102, 153, 102),
};

// Sections past the ninth start the colours over; the references that are
// loaded give at most eight.
QColor TfrmEditRef::SectionColor(int position) {
    const int count = static_cast<int>(SectionColors.size());
    return QColor(SectionColors[((position % count) + count) % count]);
}

void TfrmEditRef::CreateGrid() {
    dsetHTMLRef = std::make_unique<TRowSet>();
    TRowSet& rs = *dsetHTMLRef;
    rs.AddField({.Name = "SECTION", .Size = 16, .Calculated = true, .Title = Texts::ColumnSection});
    rs.AddField({.Name = "TAG", .Size = 255, .Required = true, .Title = Texts::ColumnTag});
    rs.AddField({.Name = "ATTR", .Size = 64, .Title = Texts::ColumnAttribute});
    rs.AddField({.Name = "TYPE", .Size = 64, .Title = Texts::ColumnType});
    rs.AddField(
        {.Name = "COMPAT", .Kind = TFieldKind::Integer, .Title = Texts::ColumnCompatibility});
    rs.AddField({.Name = "TAGTYPE", .Kind = TFieldKind::Integer});
    rs.AddField({.Name = "TAGNAME", .Size = 255, .Calculated = true});
    rs.AddField({.Name = "FOLDER", .Size = 255, .Calculated = true});
    rs.SetOnCalcFields([](TCalcRow& row) {
        // Made once: every row of the grid gets one.
        static const std::vector<TFieldValue> sections = [] {
            std::vector<TFieldValue> names;
            for (std::size_t k = 0; k < TagTypeCount; ++k)
                names.emplace_back(KindNames(static_cast<TTagType>(k)));
            return names;
        }();
        const TFieldValue& kindValue = row.Value(fldTAGTYPE);
        if (kindValue.IsNull())
            return;
        const int kind = kindValue.AsInteger();
        if (kind >= 0 && kind < static_cast<int>(TagTypeCount))
            row.SetValue(fldSECTION, sections[kind]);
        const TFieldValue& tagValue = row.Value(fldTAG);
        const std::string_view tag = tagValue.Text();
        if (IsScriptKind(kind)) {
            const std::size_t slash = tag.rfind('\\');
            if (slash == std::string_view::npos) {
                row.SetValue(fldTAGNAME, tagValue);
            } else {
                row.SetValue(fldTAGNAME, tag.substr(slash + 1));
                row.SetValue(fldFOLDER, tag.substr(0, slash + 1));
            }
        } else {
            row.SetValue(fldTAGNAME, tagValue);
        }
    });

    mdlReference = new TGroupedModel(rs, this);
    mdlReference->SetColumns({fldATTR, fldTYPE, fldCOMPAT});
    mdlReference->SetGrouping({fldSECTION, fldTAG});
    mdlReference->SetSortFields({fldATTR});
    mdlReference->SetMessages(&context_.Messages);
    mdlReference->SetGroupCaption([this](const TGroupPath& path) -> std::string {
        const std::string section = path.front().Value.AsString();
        if (path.size() == 1)
            return dsetHTMLRef->Field(fldSECTION).DisplayName() + Texts::GroupCaptionSeparator +
                   section;
        return TagCaption(section, path.back().Value.Text());
    });
    mdlReference->SetGroupStyle([this](const TGroupPath& path, int role) -> QVariant {
        if (role == Qt::FontRole && path.size() == 1) {
            QFont font = gridReference->font();
            font.setBold(true);
            return font;
        }
        if (!actnColoredSections->isChecked())
            return {};
        const QColor section = SectionColor(path.front().Position);
        const bool sectionRow = path.size() == 1;
        if (role == Qt::BackgroundRole)
            return QBrush(sectionRow ? section : LightenColor(section));
        if (role == Qt::ForegroundRole)
            return QBrush(sectionRow ? QColor(Qt::white)
                                     : gridReference->palette().color(QPalette::ButtonText));
        return {};
    });
    mdlReference->SetReadOnly([this](int row, int field) { return CellReadOnly(row, field); },
                              {fldTYPE, fldCOMPAT});

    splitMain = new QSplitter(Qt::Horizontal, this);
    gridReference = new TGroupedView(splitMain);
    gridReference->setObjectName(QStringLiteral("gridReference"));
    gridReference->setModel(mdlReference);
    pickType = new TPickListDelegate(gridReference);
    pickCompat = new TCompatDelegate(gridReference);
    gridReference->setItemDelegateForColumn(mdlReference->ColumnOfField(fldTYPE), pickType);
    gridReference->setItemDelegateForColumn(mdlReference->ColumnOfField(fldCOMPAT), pickCompat);
    // The rows are shown and browsed; editing them arrives with the row events
    // that carry an edit into the model, so that no edit is silently lost.
    gridReference->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridReference->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridReference, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popupGrid->popup(gridReference->viewport()->mapToGlobal(at));
    });
    connect(gridReference, &TGroupedView::NodeChanged, this, &TfrmEditRef::OnNodeChanged);

    pnlProperties = new QWidget(splitMain);
    pnlProperties->setObjectName(QStringLiteral("pnlProperties"));
    auto* pending = new QLabel(ToQString(Texts::NotAvailableYet), pnlProperties);
    pending->setAlignment(Qt::AlignCenter);
    pending->setWordWrap(true);
    auto* paneLayout = new QVBoxLayout(pnlProperties);
    paneLayout->addWidget(pending);
    pnlProperties->setVisible(false);
    splitMain->setStretchFactor(0, 3);
    splitMain->setStretchFactor(1, 1);
    setCentralWidget(splitMain);
}

bool TfrmEditRef::CellReadOnly(int row, int field) const {
    return (field == fldTYPE || field == fldCOMPAT) &&
           dsetHTMLRef->Value(row, fldTYPE).Text() == NoType;
}

void TfrmEditRef::FillTypePickList() {
    TStringList names;
    if (context_.Globals.HTMLTypes != nullptr)
        GetTypeNames(*context_.Globals.HTMLTypes, names);
    names.Sort();
    pickType->SetItems(names.ToVector());
}

const TStringList* TfrmEditRef::StructuralTagsOf(int kind) const {
    return kind >= 0 && kind < StructuralKindCount ? StructuralTags[kind].get() : nullptr;
}

void TfrmEditRef::BuildStructuralTags() {
    const THTMLSyntaxParser2* syntax = context_.Globals.HTMLSyntax.get();
    for (int kind = 0; kind < StructuralKindCount; ++kind) {
        StructuralTags[kind].reset();
        const TRefRules* rules =
            syntax != nullptr ? syntax->GetRules(static_cast<TTagType>(kind)) : nullptr;
        if (rules == nullptr || !rules->HoldsTagRules())
            continue;
        auto names = std::make_unique<TStringList>();
        for (const TRulesSet* set : *rules)
            if (static_cast<const TTagRulesSet*>(set)->Structural != 0)
                names->Add(set->Name());
        StructuralTags[kind] = std::move(names);
    }
}

void TfrmEditRef::AppendRows() {
    const THTMLReference* ref = context_.Globals.HTMLRef.get();
    if (ref == nullptr)
        return;
    TRowSet& rs = *dsetHTMLRef;
    auto typeName = [](const TType* type) {
        return type != nullptr ? std::string_view(type->Name) : std::string_view();
    };
    TStringList names;
    TStringList attributes;
    std::vector<std::pair<std::string_view, TType*>> attrs;  // one tag's, in name order
    std::string key;
    // The type GetPathType falls back on; the types do not change during a fill.
    std::optional<const TType*> caption;
    auto captionType = [&]() -> const TType* {
        if (!caption)
            caption = ref->Types != nullptr ? FindType(*ref->Types, " Caption") : nullptr;
        return *caption;
    };
    const TCompatHint sharedHint = ref->CompatHint();
    for (int k = 0; k < GridKindCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        ref->GetTags(names, kind);
        names.Sort();
        for (int i = 0; i < names.Count(); ++i) {
            const std::string& name = names[i];
            // A row needs its tag; an entry without a name has no row to stand in,
            // and stays in the model as it is.
            if (name.empty())
                continue;
            // The tag's own attributes: the "!" entries GetAttributes adds for the
            // styles never get a row of their own, so they are not fetched.
            attrs.clear();
            bool increasing = true;
            // GetTags hands over each tag's own list; a name that is there
            // more than once (equal but for case) shows the first one's, as a
            // look-up by name finds it.
            const TAttrList* list = static_cast<const TAttrList*>(names.Objects(i));
            if ((i > 0 && Collation::SameText(names[i - 1], name)) ||
                (i + 1 < names.Count() && Collation::SameText(names[i + 1], name)))
                list = ref->Tags(kind).FindObject(name);
            if (list != nullptr)
                for (const TAttr& a : *list) {
                    increasing =
                        increasing &&
                        (attrs.empty() || Collation::CompareText(attrs.back().first, a.Name) < 0);
                    attrs.emplace_back(a.Name, a.Type);
                }
            // Lists mostly come in name order and are taken as they are; the
            // others are sorted as the string list sorts, which also decides
            // the order of names that differ only in case.
            if (!increasing) {
                attributes.Clear();
                for (const auto& [attribute, type] : attrs)
                    attributes.AddObject(std::string(attribute), type);
                attributes.Sort();
                attrs.clear();
                for (int j = 0; j < attributes.Count(); ++j)
                    attrs.emplace_back(attributes[j], static_cast<TType*>(attributes.Objects(j)));
            }
            const TCompatHint hint =
                kind == ttHTML ? ref->CompatHintFor(name, sharedHint) : TCompatHint{};
            const TFieldValue tagValue(name);  // copied into each of its rows
            bool appended = false;
            for (std::size_t j = 0; j < attrs.size(); ++j) {
                const std::string_view attribute = attrs[j].first;
                if (StartsWith(attribute, "!"))
                    continue;
                // The attribute's own type is what GetPathType finds, unless the
                // name is a path or the first of its name is another entry (which
                // in increasing order none is).
                const bool plain =
                    !attribute.empty() && attribute.find('.') == std::string_view::npos &&
                    (increasing ||
                     (!(j > 0 && Collation::SameText(attrs[j - 1].first, attribute)) &&
                      !(j + 1 < attrs.size() &&
                        Collation::SameText(attrs[j + 1].first, attribute))));
                const TType* type =
                    plain ? attrs[j].second : ref->GetPathType(name, attribute, kind);
                if (plain && type == nullptr)
                    type = captionType();
                int compat = -1;
                if (kind == ttHTML || kind == ttCSS) {
                    key.assign(name).append(1, '.').append(attribute);
                    compat = (kind == ttHTML ? ref->GetCompatibility(key, name.size(), type, hint)
                                             : ref->GetCompatibility(key)) -
                             1;
                }
                std::pair<int, TFieldValue> row[] = {
                    {fldTAGTYPE, k},     {fldTAG, tagValue},        {fldATTR, attribute},
                    {fldCOMPAT, compat}, {fldTYPE, typeName(type)},
                };
                rs.AppendRecord(row);
                appended = true;
            }
            if (!appended) {
                std::pair<int, TFieldValue> row[] = {{fldTAGTYPE, k}, {fldTAG, tagValue}};
                rs.AppendRecord(row);
            }
        }
    }
    ref->GetStyles(names);
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        const std::string& style = names[i];
        std::pair<int, TFieldValue> row[] = {
            {fldTAG, Texts::PropertiesTag},
            {fldATTR, style},
            {fldTYPE, typeName(ref->GetPathType({}, "!" + style, ttCSS))},
            {fldCOMPAT, ref->GetCompatibility(".!" + style) - 1},
            {fldTAGTYPE, static_cast<int>(ttCSS)},
        };
        rs.AppendRecord(row);
    }
}

void TfrmEditRef::FillGrid() {
    TRowSet& rs = *dsetHTMLRef;
    SavedTag.clear();
    SavedAttr.clear();
    if (rs.CurrentIndex() >= 0) {
        SavedTag = rs.AsString("TAG");
        SavedAttr = rs.AsString("ATTR");
    }
    {
        // Without these, deleting and appending rows leaves the model alone.
        // The new-row, after-cancel and calculation steps stay. Leaving the
        // row comes back last, once the grid shows the new rows.
        TDetachedEvents scrolling(rs, {&TRowSet::BeforeScroll});
        gridReference->setUpdatesEnabled(false);
        std::exception_ptr failure;
        try {
            TDisabledControls disabled(rs);
            TDetachedEvents detached(rs, {&TRowSet::AfterPost, &TRowSet::AfterInsert,
                                          &TRowSet::BeforeEdit, &TRowSet::BeforeDelete,
                                          &TRowSet::BeforePost});
            rs.Clear();
            AppendRows();
            SelectSavedRow();
        } catch (...) {
            failure = std::current_exception();
        }
        gridReference->setUpdatesEnabled(true);
        if (failure)
            std::rethrow_exception(failure);
    }
    // Scrolling needs the grid's final size, which a window not yet shown lacks.
    if (isVisible())
        ShowCurrentRow();
    else
        showCurrentPending_ = true;
    gridReferenceChangeNode(gridReference->currentIndex());
}

// The row of the tag and attribute selected before the fill, or else the
// first HTML row; the last row when neither is there.
void TfrmEditRef::SelectSavedRow() {
    TRowSet& rs = *dsetHTMLRef;
    if (rs.RowCount() == 0)
        return;
    int target = -1;
    if (!SavedTag.empty() && !SavedAttr.empty())
        target = rs.FindRow([&](int row) {
            return rs.Value(row, fldTAG).Text() == SavedTag &&
                   rs.Value(row, fldATTR).Text() == SavedAttr;
        });
    else
        target = rs.FindRow(
            [&](int row) { return rs.Value(row, fldSECTION).Text() == KindNames(ttHTML); });
    rs.MoveTo(target >= 0 ? target : rs.RowCount() - 1);
}

// The focused row under its tag row, and its section row too when that
// stands right above, so that the row is seen where it belongs.
void TfrmEditRef::ShowCurrentRow() {
    const QModelIndex current = gridReference->currentIndex();
    QModelIndex top = current.parent();
    while (top.isValid() && top.row() == 0 && top.parent().isValid())
        top = top.parent();
    if (top.isValid())
        gridReference->scrollTo(top, QAbstractItemView::PositionAtTop);
    if (current.isValid())
        gridReference->scrollTo(current);
}

void TfrmEditRef::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (showCurrentPending_) {
        showCurrentPending_ = false;
        ShowCurrentRow();
    }
}

void TfrmEditRef::OnNodeChanged(const QModelIndex& node) {
    if (handledNode_.isValid() && node.siblingAtColumn(0) == handledNode_)
        return;
    gridReferenceChangeNode(node);
}

void TfrmEditRef::gridReferenceChangeNode(const QModelIndex& node) {
    handledNode_ = node.isValid() ? node.siblingAtColumn(0) : QModelIndex();
    gridReference->CommitEdit();

    const int level = mdlReference->Level(node);
    const bool sectionRow = level == 0;
    const bool tagRow = level == 1;
    const bool attributeRow = level == mdlReference->GroupLevels();
    const int row = mdlReference->FirstRowOf(node);
    std::string tag;
    std::string attribute;
    int kind = -1;
    if (row >= 0) {
        const TRowSet& rs = *dsetHTMLRef;
        tag = rs.Value(row, fldTAG).AsString();
        attribute = rs.Value(row, fldATTR).AsString();
        const TFieldValue& kindValue = rs.Value(row, fldTAGTYPE);
        kind = kindValue.IsNull() ? -1 : kindValue.AsInteger();
    }

    actnDelete->setEnabled(attributeRow ||
                           (tagRow && tag.find(DirectivesTag) == std::string::npos &&
                            !StartsWith(tag, Texts::PropertiesTag)));

    const bool styleRow = attributeRow && kind == ttCSS && tag == Texts::PropertiesTag;
    const bool paneKind = kind == ttHTML || kind == ttWML || kind == ttXML || kind == ttJS ||
                          kind == ttASPLang || kind == ttPHP;
    const bool paneVisible = actnShowProperties->isChecked() && row >= 0 && !sectionRow &&
                             (paneKind || styleRow) && !Collation::SameText(tag, DoctypeTag) &&
                             !Collation::SameText(tag, XmlDeclTag);
    pnlProperties->setVisible(paneVisible);

    CurrentTag = tag;
    CurrentAttr = attribute;
}
