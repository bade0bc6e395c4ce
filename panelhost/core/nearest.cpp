// nearest.cpp - the known names nearest to an unknown one.
#include "panelhost/core/nearest.h"

#include <algorithm>
#include <cctype>

namespace panelhost {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

std::size_t edit_distance(std::string_view a, std::string_view b)
{
    // Optimal string alignment: the table of distances between the prefixes,
    // three rows kept (a swap looks two back).
    const std::size_t n = b.size();
    std::vector<std::size_t> two_back(n + 1), back(n + 1), row(n + 1);
    for (std::size_t j = 0; j <= n; ++j) back[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + (same ? 0 : 1)});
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
    const std::size_t dashes = std::min(word.find_first_not_of('-'), word.size());
    const std::size_t reach = std::max<std::size_t>(1, (word.size() - dashes) / 3);
    std::vector<std::pair<std::size_t, std::size_t>> close; // distance, index in known
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i] == word) continue;
        // Names far longer or shorter than the word are out of reach anyway.
        const std::size_t longer = std::max(known[i].size(), word.size());
        if (longer - std::min(known[i].size(), word.size()) > reach) continue;
        const std::size_t d = edit_distance(word, known[i]);
        const auto same_name = [&](const auto& c) { return known[c.second] == known[i]; };
        if (d <= reach && std::none_of(close.begin(), close.end(), same_name)) close.emplace_back(d, i);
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
