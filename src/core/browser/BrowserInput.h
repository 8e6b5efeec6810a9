#pragma once

#include <QString>

// What a result window makes of a person's input. No widgets: tests call it directly.
namespace BrowserInput {

// The zoom factor one step in `direction` (+1 larger, -1 smaller) from
// `current`, on the steps desktop browsers use (25 % … 500 %).
double zoomStep(double current, int direction);

// A typed address as the window navigates to it: with a scheme as typed,
// without one completed the way browsers do ("www.example.co.jp" → http://…).
QString typedAddress(const QString &typed);

} // namespace BrowserInput
