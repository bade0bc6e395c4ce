// nearest.cpp - the known names nearest to an unknown one.
#include "panelhost/core/nearest.h"

#include <algorithm>
#include <cctype>

namespace panelhost {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whether `name` begins with `word` as its first part, in any case: the
// word at least min_prefix characters, and what follows it in the name not
// a letter or digit (radalt: radalt_adi, Delta: Delta NG). What a user
// writes who remembers the start of a name.
constexpr std::size_t min_prefix = 3;
bool                  begins_with(std::string_view name, std::string_view word)
{
    if (word.size() < min_prefix || name.size() <= word.size()) return false;
    if (std::isalnum(static_cast<unsigned char>(name[word.size()])) != 0) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (folded(name[i]) != folded(word[i])) return false;
    return true;
}

} // namespace

std::size_t edit_distance(std::string_view a, std::string_view b)
{
    // Optimal string alignment: the table of distances between the prefixes,
    // three rows kept (a swap looks two back).
    const std::size_t        n = b.size();
    std::vector<std::size_t> two_back(n + 1), back(n + 1), row(n + 1);
    for (std::size_t j = 0; j <= n; ++j) back[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j]          = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
                row[j] = std::min(row[j], two_back[j - 2] + 1);
        }
        two_back.swap(back);
        back.swap(row);
    }
    return back[n];
}

std::vector<std::string> nearest_names(std::string_view word, const std::vector<std::string>& known)
{
    // An option's dashes are alike in every option: they do not widen the reach.
    const std::size_t                                dashes = std::min(word.find_first_not_of('-'), word.size());
    const std::size_t                                reach  = std::max<std::size_t>(1, (word.size() - dashes) / 3);
    std::vector<std::pair<std::size_t, std::size_t>> close; // distance, index in known
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i] == word) continue;
        const auto same_name = [&](const auto& c) { return known[c.second] == known[i]; };
        if (std::any_of(close.begin(), close.end(), same_name)) continue;
        // A name that the word begins (pitot: pitot_static) comes after
        // those within reach.
        if (begins_with(known[i], word)) {
            close.emplace_back(reach + 1, i);
            continue;
        }
        // Names far longer or shorter than the word are out of reach anyway.
        const std::size_t longer = std::max(known[i].size(), word.size());
        if (longer - std::min(known[i].size(), word.size()) > reach) continue;
        const std::size_t d = edit_distance(word, known[i]);
        if (d <= reach) close.emplace_back(d, i);
    }
    std::stable_sort(close.begin(), close.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < close.size() && i < max_suggestions; ++i) names.push_back(known[close[i].second]);
    return names;
}

std::string suggestion(std::string_view word, const std::vector<std::string>& known)
{
    const std::vector<std::string> names = nearest_names(word, known);
    if (names.empty()) return "";
    std::string text = "did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "'" + names[i] + "'";
    }
    return text + "?";
}

std::string did_you_mean(std::string_view word, const std::vector<std::string>& known)
{
    const std::string text = suggestion(word, known);
    return text.empty() ? text : "; " + text;
}

} // namespace panelhost
