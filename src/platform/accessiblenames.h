// Names for screen readers: every control a user can reach with the
// keyboard is named after what the window shows beside it.
#pragma once

class QString;
class QWidget;

namespace vx
{

// Gives each focusable control under root that has no accessible name the
// name a sighted user reads for it: a button or check box its text without
// the access key's "&", a field the label naming it (its buddy, its form
// row, the label just before it, or the title of the group around it), a
// grid or list the same, else the tab or window it fills. Names already set
// are kept, so a window may name a control better itself.
void NameControls(QWidget &root);

// The text a user reads, without access-key "&"s and a final ":".
QString ReadableText(const QString &text);

} // namespace vx
