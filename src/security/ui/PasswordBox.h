#pragma once

class QLineEdit;

namespace PasswordBox {

// A masked box that takes SecurityPolicy::BoxLength characters, counted as
// characters: a character outside the basic plane is never cut in half, as a
// limit in UTF-16 units would. Whatever is put in (typed, pasted, set) keeps its
// first characters that fit.
void limit(QLineEdit *box);

} // namespace PasswordBox
