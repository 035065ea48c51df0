// Start New Term: what starting the next term gives up, shown between New
// Term's two questions.
#pragma once

#include "dialogs/dialogbase.h"

class QLabel;

namespace vx
{

class TFvxnewtrm : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3120;

    explicit TFvxnewtrm(QWidget *parent = nullptr);

    // Runs the dialog for the term about to start; true on OK.
    bool confirmStart(int term);
};

} // namespace vx
