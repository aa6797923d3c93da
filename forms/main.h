#ifndef MAIN_H
#define MAIN_H

#include "statements.h"

#include <QWidget>

#include <functional>

namespace Ui {
class TfrmMain;
}

class QAction;
class QComboBox;
class QMenu;
class DataSource;
class SharedQuery;

// The main window: search criteria at the top, the list of matching functions on the left
// and the record of the picked function on the right.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Detail editors read-only (and Update disabled) or editable. The category is never
    // editable: it comes from the category table.
    void SetReadOnlyMode(bool readOnly);
    // Binds the detail editors to their columns, or unbinds (and clears) them.
    void BindDataFields(bool bind);

    // Opacity from 0 (invisible) to 255 (opaque); it shows only while the window is layered.
    void SetAlpha(int alpha);
    int alpha() const { return m_alpha; }
    void setLayered(bool layered);
    bool isLayered() const { return m_layered; }

    // The list loaders. Each runs one statement on the shared query and closes it again.
    void FillFunctionList(const Statement &statement);
    void FillDistinctList(QComboBox *box, const QString &column, const QString &table,
                          bool clearFirst);
    void FillHeaderList();
    void FillCategoryList();

    // The search statement for the criteria panel's current contents.
    Statement BuildQuerySql() const;

    // The window's controls, for the windows that read them.
    Ui::TfrmMain *const ui;
    // The one query every operation shares, and the data source of the detail editors.
    SharedQuery *const adoKeep;
    DataSource *const rsKeep;
    // A detail record has been opened at least once.
    bool bDetailOpen = false;

signals:
    // The window was closed; the program ends.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void chkReadOnlyClick();
    void btnQueryClick();
    void cboFuncListSelect();
    void btnUpdateClick();

private:
    void FormCreate();
    void applyOpacity();

    bool m_categoryListLoaded = false;
    int m_alpha = 255;
    bool m_layered = false;

private slots:
    void btnTextClick();

    // Context menu, About and transparency windows, fade-out on close.
public:
    // The menu that a right click on the bare surface of a panel opens.
    QMenu *mnuMainPopup = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *N1 = nullptr;
    QAction *mnuAlpha = nullptr;

    // Mouse-up on one of the three panels; x and y are in the panel's own coordinates.
    void PanelTopMouseUp(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y);
    // Fades the window out from the opacity the transparency window holds, then hides it.
    void FormCloseQuery(bool &CanClose);

    // Called after each step of the fade-out, to let that opacity be seen. The default waits
    // until the display has it and then a moment more; null restores the default.
    using FadePause = std::function<void()>;
    void setFadePause(FadePause pause);

    static constexpr int FadeStep = 5;
    static constexpr int FadePauseMs = 5;

public slots:
    void mnuAboutClick();
    void mnuAlphaClick();

private:
    void setupPopupMenu();
    void pauseAfterFadeStep();

    FadePause m_fadePause;
};

extern TfrmMain *frmMain;

#endif // MAIN_H
