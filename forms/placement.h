#ifndef PLACEMENT_H
#define PLACEMENT_H

class QWidget;

// Where the program's windows open.
namespace Placement {

// Moves the top-level `window` so that its centre lies on the centre of the top-level
// `over`; on the primary screen's centre when `over` is null.
void centreOn(QWidget *window, const QWidget *over);

} // namespace Placement

#endif // PLACEMENT_H
