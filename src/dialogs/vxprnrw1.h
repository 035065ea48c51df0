// Recommended/Write, first step: what the report prints and what R and W
// mean, with two sample lines.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QLabel;

namespace vx
{

class TFvxprnrw1 : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3560;

    explicit TFvxprnrw1(const AppState &state, QWidget *parent = nullptr);

    // Shows the explanation for the current rwterm; false on Cancel.
    bool explain();

private:
    const AppState &m_state;
    QLabel *m_instructions;
};

QString RwCaption();

} // namespace vx
