// The --find -E matcher: the same matches as the C library's regexec (the
// leftmost, then the longest) for every expression without
// back-references, in bounded time for the expressions that make a
// backtracking matcher run away, and clear refusals for what it does not
// search.
#include <gtest/gtest.h>
#include <regex.h>

#include <optional>
#include <string>
#include <vector>

#include "base/ere.h"

namespace {

// regexec's first match of `pattern` in `text`, as the reference.
std::optional<ere::Span> referenceMatch(const std::string& pattern, const std::string& text) {
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_ICASE) != 0) {
        ADD_FAILURE() << "regcomp refused " << pattern;
        return std::nullopt;
    }
    regmatch_t m;
    const bool found = regexec(&compiled, text.c_str(), 1, &m, 0) == 0;
    regfree(&compiled);
    if (!found) return std::nullopt;
    return ere::Span{static_cast<std::size_t>(m.rm_so), static_cast<std::size_t>(m.rm_eo)};
}

TEST(Ere, MatchesAsRegexecDoes) {
    const std::vector<std::string> patterns = {
        "poke", "POKE 236", "usr *[0-9]+", "^ *[0-9]+ poke", "a|ab|abc", "(a|ab)(c|bcd)", "x*", "(a*)*b",
        "(a|a)*b", "a{2,3}", "a{,2}b", "a{2,}", "a{0}b", "(ab){1,2}c", "[]x]+", "[^]a]", "[a-]+", "[!--]+", "[:-a]+", "[b-B]+", "[w-^]",
        "[[:digit:][:space:]]+", "[[:alpha:]]+[[:punct:]]", "[[=a=]b]+", "[[.-.]]", "[^[:alnum:] ]", "\\w+",
        "\\W", "\\s\\S", "\\bin\\b", "\\Bn\\B", "\\<p", "t\\>", "\\`1", "9\\'", "$", "^$", "x$|^1", "\\.",
        "\\(", "a)", "()", "(|x)y", "a||b", "\\{", ".", "..?.?", "(a+)+$", "[A-Z]+", "[^a-z]+", "(.*)*x",
        "(x+x+)+y", "p(r|o)(i|k)", "p.*t", "a**", "a+?", "(a?){3}a{3}",
    };
    const std::vector<std::string> texts = {
        "",        "10 POKE 23606,0",  "20 PRINT USR 32768",          "aab",      "abcd",  "aaaa",
        "xyz",     "]]x]",             "a-b--",                      "!#-",      "1 2\t3", "word, more",
        "in inn",  "spin in",          "1 thing 9",                  "a.b(c{d)", "AbAbc", "PLOT 1,2: DRAW 3,4",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "xxxxxxxxxxxxxxxxxxxx",
    };
    for (const std::string& pattern : patterns) {
        const ere::Expression expression(pattern, true);
        ASSERT_EQ(expression.refusal(), ere::Refusal::None) << pattern;
        for (const std::string& text : texts)
            EXPECT_EQ(expression.search(text, 0), referenceMatch(pattern, text)) << pattern << " in " << text;
    }
}

TEST(Ere, SearchesOnFromAPositionWithTheTextBeforeItInView) {
    const ere::Expression word("\\<[a-z]+", true), start("^a", true);
    EXPECT_EQ(word.search("ab cd", 1), (ere::Span{3, 5}));  // "b" starts no word
    EXPECT_EQ(start.search("aa", 1), std::nullopt);
    EXPECT_EQ(ere::Expression("a*", true).search("baa", 1), (ere::Span{1, 3}));
    EXPECT_EQ(ere::Expression("x", true).search("ab", 3), std::nullopt);
}

TEST(Ere, KeepsCaseWhenAsked) {
    const ere::Expression exact("[a-c]+B", false);
    EXPECT_EQ(exact.search("ABCB abB", 0), (ere::Span{5, 8}));
}

TEST(Ere, RefusesWhatItDoesNotSearch) {
    const std::pair<std::string, ere::Refusal> cases[] = {
        {"(a+)\\1", ere::Refusal::BackReference},
        {"(a|a)*\\9b", ere::Refusal::BackReference},
        {"(a{1000}){1000}", ere::Refusal::TooLarge},
        {"((a{1000}){1000}){1000}", ere::Refusal::TooLarge},
        {"x{5001}", ere::Refusal::TooLarge},
        // Too large before the mistake: what regcomp would choke on.
        {"((a{1000}){1000}){1000}[", ere::Refusal::TooLarge},
        {"((a{1000}){1000}){1000}\\1", ere::Refusal::TooLarge},
        {"((a{1000}){1000}){1000}{x", ere::Refusal::TooLarge},
        {std::string(300, '(') + "a" + std::string(300, ')'), ere::Refusal::TooLarge},
        {"(", ere::Refusal::Syntax},
        {"[a", ere::Refusal::Syntax},
        {"a\\", ere::Refusal::Syntax},
        {"a{2,1}", ere::Refusal::Syntax},
        {"*a", ere::Refusal::Syntax},
        {"[[:foo:]]", ere::Refusal::Syntax},
    };
    for (const auto& [pattern, refusal] : cases) EXPECT_EQ(ere::Expression(pattern, true).refusal(), refusal) << pattern;
}

// Expressions that make a backtracking matcher (or one that tries every
// start over again) run for hours on long lines end here after one pass.
TEST(Ere, RunawayExpressionsEndOnLongLines) {
    const std::string as(40000, 'a');
    const std::pair<const char*, std::optional<ere::Span>> cases[] = {
        {"(a|a)*b", std::nullopt},
        {"(a|aa)*c", std::nullopt},
        {"(a*)*b", std::nullopt},
        {"([a-z]+)*[0-9]", std::nullopt},
        {"(a+)+$", ere::Span{0, 40000}},
        {"(a|b|ab)*c", std::nullopt},
    };
    for (const auto& [pattern, match] : cases) EXPECT_EQ(ere::Expression(pattern, true).search(as, 0), match) << pattern;
}

}  // namespace
