// The student information print dialog: the date, the batch password and
// which columns to show.
#pragma once

#include "print/printoutput.h"
#include "print/studentinforeport.h"
#include "settings/appstate.h"

#include "dialogs/batchprintfields.h"
#include "dialogs/dialogbase.h"

#include <array>

class QCheckBox;

namespace vx
{

class TFvxprnsi : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3580;

    explicit TFvxprnsi(const AppState &state, QWidget *parent = nullptr);

    // Every box back at its default, then the dialog; on OK the columns,
    // the date and the password are stored. False on Cancel.
    bool choose(StudentInfoColumns &columns, PrintState &print);

private:
    struct Box {
        const char *name, *text;
        bool StudentInfoColumns::*column;
        QCheckBox *box;
    };
    std::array<Box, 8> m_boxes;
    BatchPrintFields m_fields;
};

QString StudentInfoCaption();

} // namespace vx
