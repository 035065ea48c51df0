// Create New Class, first step: name, description, number of terms and the
// mark categories of the new class, held in a working copy apart from the
// open class.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace vx
{

class GridControl;
class KeyFilterValidator;
class Messages;
class RangeField;
struct ClassHeaderEdits;

struct NewClassInfo {
    ShortString<20> classname;
    ShortString<20> classdesc;
    int16_t numofterms = 1;
    // The grid's rows as typed.
    Arr1<ShortString<20>, MaxCats> rawname;
    Arr1<double, MaxCats> rawweight;
    // The categories taken from them, packed to the front.
    Arr1<ShortString<20>, MaxCats> catname;
    Arr1<double, MaxCats> catweight;
    int16_t numofcats = 0;

    void Reset(int16_t terms);
    // Takes rows with a name, in order, as the categories (capitals);
    // returns their total weight.
    double Compact();
};

enum class NewClassProblem { None, NoName, NoCategory, SameLetters, Total };

// The first failing check of an already compacted working copy, and its
// message (fmt is the mark format).
NewClassProblem CheckNewClass(const NewClassInfo &info, double total, const std::string &fmt,
                              std::string &message);

class TFvxcreate : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3110;

    TFvxcreate(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxcreate() override;

    // Shows info; true when OK passed every check, with info holding the
    // name, description, terms and accepted categories.
    bool run(NewClassInfo &info);

    GridControl *grid() const { return m_grid; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void readFields();
    void readGrid();
    void showTotal();
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    GridControl *m_grid;
    QLabel *m_total;
    std::unique_ptr<ClassHeaderEdits> m_header;
    NewClassInfo *m_info = nullptr;
};

} // namespace vx
