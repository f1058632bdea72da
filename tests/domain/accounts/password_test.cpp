// The password hash and the normalisation of what is typed at login.
#include "domain/accounts/password.h"
#include "domain/front_desk/permissions.h"
#include "domain/shop_store.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

// These tests call the functions behind login directly, without opening a store: deriving a hash,
// comparing two hashes, and normalising user names and passwords. The expected hashes are fixed
// texts, because any change in the derivation would make stored passwords stop matching. The last
// test fixes the permission keys and their order.
TEST(Password, HashIsPbkdf2Sha256With210000IterationsInBase64) {
    // Expected values computed independently with Python's hashlib.pbkdf2_hmac.
    EXPECT_EQ(hashPassword("pw", "salt"), "v/VrzVwmi2I4g9001GTtnf9vn6peeNE3q3gfW/PIe8y=");
}

TEST(Password, PasswordAndSaltAreHashedAsUtf8) {
    // The third argument is the iteration count. One round is enough here, since the point is how
    // Arabic text is turned into bytes.
    EXPECT_EQ(derivePasswordHash("كلمة١٢٣", "ملح-1", 1), "Ov9R7l2P7AexVbU8fB7J8DqNLhEuNqkaw3F1dIQ46qy=");
    EXPECT_EQ(derivePasswordHash("", "", 2), "lzdRVekjsXp0tJ+VAyd6S58MjOiE6bjidmCsakGhLzW=");
}

TEST(Password, SameHashComparesWholeTexts) {
    EXPECT_TRUE(sameHash("abc=", "abc="));
    EXPECT_FALSE(sameHash("abc=", "abd="));
    // A hash that is merely the beginning of the other does not match; the length counts as well.
    EXPECT_FALSE(sameHash("abc", "abc="));
}

TEST(Normalisation, UserNames) {
    const struct {
        const char* rule;
        std::string typed;
        std::string normalized;
    } cases[] = {
        {"lower-cased", "Ahmed.Ali", "ahmed.ali"},
        {"blanks at both ends removed", " \t ahmed \n", "ahmed"},
        {"no-break and ideographic spaces are blanks", "\u00A0ahmed\u3000", "ahmed"},
        {"inner blanks kept", "Ahmed Ali", "ahmed ali"},
        {"accented and Cyrillic letters lower-cased", "ÉLODIE ИВАН", "élodie иван"},
        {"Arabic kept as it is", " أحمد ", "أحمد"},
    };
    // Names are lower-cased and trimmed at the ends, but blanks inside stay, so "Ahmed Ali" and
    // "ahmedali" remain different users.
    for (const auto& c : cases)
        EXPECT_EQ(_normalizeUsername(c.typed), c.normalized) << c.rule;
}

TEST(Normalisation, Pins) {
    const struct {
        const char* rule;
        std::string typed;
        std::string normalized;
    } cases[] = {
        {"Arabic-Indic digits become ASCII", "٠١٢٣٤٥٦٧٨٩", "0123456789"},
        {"Persian digits become ASCII", "۰۱۲۳۴۵۶۷۸۹", "0123456789"},
        {"blanks at both ends removed", "  12ab34 ", "12ab34"},
        {"other characters kept, letter case too", "Pass-٧w", "Pass-7w"},
        {"Arabic letters next to the digits are kept", "سر٣", "سر3"},
    };
    // Unlike user names, passwords keep their letter case: "Pass-٧w" changes only in its digit.
    for (const auto& c : cases)
        EXPECT_EQ(_normalizePin(c.typed), c.normalized) << c.rule;
}

TEST(Normalisation, CandidatesAreTypedTrimmedThenDigitsWithoutRepeats) {
    // The order is as typed, then trimmed, then with ASCII digits. A form equal to an earlier one
    // is dropped, so "secret", which no step changes, gives a single candidate.
    EXPECT_EQ(_passwordCandidates(" ١٢٣٤ "), (std::vector<std::string>{" ١٢٣٤ ", "١٢٣٤", "1234"}));
    EXPECT_EQ(_passwordCandidates("١٢٣٤"), (std::vector<std::string>{"١٢٣٤", "1234"}));
    EXPECT_EQ(_passwordCandidates("secret"), (std::vector<std::string>{"secret"}));
}

TEST(Permissions, TwentyTwoKeysInTheOrderShownToTheOwner) {
    const auto table = permissionTable();
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(table.front().key, "products");
    EXPECT_EQ(table.front().description, "إدارة أصناف المأكولات والمشروبات");
    EXPECT_EQ(table[11].key, "devices");
    EXPECT_EQ(table.back().key, "backup");
    // Arrays are compared element by element, so moving a key fails this test even when the set of
    // keys is the same.
    EXPECT_EQ(allPermissionKeys(),
              (Json{"products",    "orders", "cancelOrder", "history", "start",      "finish",  "extend",    "edit",
                    "transfer",    "book",   "cancel",      "devices", "prices",     "reports", "customers", "queue",
                    "controllers", "games",  "players",     "credits", "undoFinish", "backup"}));
}

} // namespace
} // namespace korvanta
