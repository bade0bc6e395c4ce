// nearest.h - the known names nearest to one that the host does not know,
// so that a message can offer them ("unknown variable 'bnak'; did you mean
// 'bank'?").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace panelhost {

constexpr std::size_t max_suggestions = 3;

// The edit distance between two words, in any case: insertions, deletions,
// substitutions and swaps of two neighbouring characters, one each.
std::size_t edit_distance(std::string_view a, std::string_view b);

// Up to max_suggestions known names close to the word, nearest first (in
// the order of `known` among equals): those within a third of the word's
// length (leading dashes not counted), and at least one edit; after them
// the names whose first part the word is (three characters or more, any
// case, up to a character that is no letter or digit: 'radalt' offers
// 'radalt_adi'). None when nothing is that close; a known
// name equal to the word is no suggestion.
std::vector<std::string> nearest_names(std::string_view word, const std::vector<std::string>& known);

// "did you mean 'bank'?", "did you mean 'a' or 'b'?", "did you mean 'a',
// 'b' or 'c'?", or "" with nothing close.
std::string suggestion(std::string_view word, const std::vector<std::string>& known);

// The suggestion as it follows the message that names the unknown word:
// "; did you mean 'bank'?", or "".
std::string did_you_mean(std::string_view word, const std::vector<std::string>& known);

} // namespace panelhost
