// The Options dialog: the settings of the options file on four tabs, with a
// preview of the screen colours. OK keeps the changes (and writes the file
// when anything changed); Cancel puts everything back as it was.
#pragma once

#include "settings/appstate.h"
#include "settings/colourschemes.h"
#include "settings/keyboardlocks.h"

#include "dialogs/dialogbase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace vx
{

class GridControl;
class Messages;
class TFvxbrwse;

class TFvxoption : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpMenu = 3380;
    static constexpr int helpClass = 3382;
    static constexpr int helpColours = 3384;
    static constexpr int helpMarkGroups = 3386;
    static constexpr int helpSystem = 3388;

    TFvxoption(AppState &state, Messages &messages, KeyboardLocks &locks, QWidget *parent = nullptr);
    ~TFvxoption() override;

    // Runs the dialog. redisplay shows the main window with the settings in
    // force; OK calls it when a setting it shows changed. True after OK.
    bool ShowOptions(const std::function<void()> &redisplay);

    GridControl *preview() const { return m_preview; }
    GridControl *markGroupsGrid() const { return m_groups; }
    TFvxbrwse *browser() const { return m_browser; }

public slots:
    void reject() override;

private:
    // Everything the dialog may change, as it was when it opened.
    struct Copy {
        Options opt;
        Arr1<mkgroup, MaxGroups> clsgroups;
        int16_t nummkgroups = 0;
        bool statsok = false, termmarksok = false, saved = true;
        int namewidth = 20;
        bool classbackup = false, pwoption = false, printToFile = false;
        PrintSize printsize = PrintSize::Large;
        std::string devicename;
    };
    // A number field that puts back its value when left out of range.
    struct RangeEdit {
        QLineEdit *edit;
        double min, max;
        bool mark;         // shown in the mark format
        double emptyValue; // what an empty field reads as; NaN: the remembered value
        double remembered = 0;
    };

    void buildClassTab(QWidget *tab);
    void buildColoursTab(QWidget *tab);
    void buildMarkGroupsTab(QWidget *tab);
    void buildSystemTab(QWidget *tab);

    void fillControls();
    void showRange(RangeEdit &r, double v);
    void leaveRange(RangeEdit &r);
    void leaveTextFields();
    RangeEdit *rangeOf(QObject *o);

    void drawPreview();
    void selectColourItem(int item);
    void paletteClicked(int index);
    void schemeChosen(int index);

    void fillMarkGroups();
    void groupCellChanged(int row, int col);
    void clearEntry();

    void browse(QLineEdit *field);
    void tryAccept();
    void collect();
    void restore();
    bool anyChanged() const
    {
        return m_classChanged || m_coloursChanged || m_systemChanged || m_groupsChanged;
    }

    bool eventFilter(QObject *watched, QEvent *e) override;

    AppState &m_state;
    Messages &m_messages;
    KeyboardLocks &m_locks;
    Copy m_copy;
    ScreenColours m_custom{};
    bool m_classChanged = false, m_coloursChanged = false, m_systemChanged = false;
    bool m_groupsChanged = false, m_boundsChanged = false;
    bool m_open = false;

    QTabWidget *m_tabs;
    // class tab
    QCheckBox *m_catprint, *m_markdescprint, *m_uselongnames;
    QLineEdit *m_rwterm, *m_rwmark, *m_threshold, *m_extradef, *m_teachername, *m_numofterms;
    QComboBox *m_statsprint, *m_hflen;
    std::vector<RangeEdit> m_ranges;
    // colours tab
    QListWidget *m_colourItems;
    QButtonGroup *m_palette;
    QComboBox *m_scheme;
    GridControl *m_preview;
    // mark groups tab
    GridControl *m_groups;
    // system tab
    QCheckBox *m_backup, *m_systemdate, *m_pwoption, *m_numlock, *m_capslock, *m_printtofile;
    QLineEdit *m_recext, *m_txtext, *m_devicename, *m_datapath, *m_commpath;
    QLabel *m_devicenameLabel;
    QComboBox *m_printsize;
    TFvxbrwse *m_browser;
};

} // namespace vx
