// Reading snapshot documents: the quick reading a restore normally takes, held against the general one.
#include "domain/backup/backup_document.h"
#include "support/damaged_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanta {
namespace {

// Everything a reading gives, as text that tells 5 from 5.0 and keeps member order.
std::string described(const std::unique_ptr<SnapshotDocument>& document) {
    // A null document gets a text of its own, so a refused reading can be compared like any other:
    // two refusals come out equal, and a refusal never equals a reading that gave a document.
    if (!document)
        return "no document";
    std::string text = document->header.dump() + "\n";
    // Missing items are told apart from an empty set, which adds nothing after the header line.
    if (!document->items)
        return text + "no items";
    // One line per record in the order forEach visits them, so the same records in another order
    // compare as different. For the repeated id case below, the lines are a = {"n":3} and then b =
    // {"n":2}.
    document->items->forEach(
        [&](const std::string& id, const RecordPtr& record) { text += id + " = " + record->dump() + "\n"; });
    return text;
}

const std::string kRecord =
    R"({"id":"gs1wmwevls-lhjxsb","kind":"leg","start":"2026-12-15T13:00:00.000000Z","end":null,)"
    R"("rate":3000,"ratio":0.25,"open":true,"note":"جهاز \"بلايستيشن\" ٥","tags":["زوجي",[],{}]})";

const std::string kBackup = R"({"format":"korvanta","version":1,"createdAt":"2026-12-15T13:00:00.000000Z",)"
                            R"("items":{"gs1wmwevls-lhjxsb":)" +
                            kRecord + R"(,"settings":{"id":"settings","kind":"settings"}}})";

TEST(SnapshotDocument, TheQuickReadingGivesWhatTheGeneralOneGives) {
    const struct {
        const char* rule;
        std::string text;
    } cases[] = {
        {"the shape backups have", kBackup},
        {"white space anywhere", " {\n \"version\" : 1 ,\r\n\t\"items\" : { \"a\" : { \"id\" : \"a\" } } }\n"},
        {"members nobody reads are dropped", R"({"extra":{"deep":[1,{"x":2}]},"format":"korvanta","items":{}})"},
        {"whatever they hold", R"({"format":"korvanta","note":1,"createdAt":"x","extra":"text","items":{}})"},
        {"a repeated record id keeps the later record in the first place",
         R"({"items":{"a":{"n":1},"b":{"n":2},"a":{"n":3}}})"},
        {"records that are not objects are kept for the checks to refuse", R"({"items":{"a":5,"b":[1],"c":"x"}})"},
        {"no items at all", R"({"format":"korvanta","version":1})"},
        {"an empty document", "{}"},
    };
    for (const auto& c : cases) {
        const auto quick = readSnapshotDocumentQuickly(c.text);
        // Stops here on a decline, since the general reading alone would otherwise hide that the
        // quick path was not taken.
        ASSERT_NE(quick, nullptr) << c.rule;
        EXPECT_EQ(described(quick), described(readSnapshotDocumentGenerally(c.text))) << c.rule;
        EXPECT_EQ(described(readSnapshotDocument(c.text)), described(quick)) << c.rule;
    }
    // Agreement between the readings does not show that records arrived, so the count is fixed
    // too: the leg and the settings.
    EXPECT_EQ(readSnapshotDocument(kBackup)->items->size(), 2u);
}

TEST(SnapshotDocument, WhatTheQuickReadingDeclinesIsReadByTheGeneralOne) {
    const struct {
        const char* rule;
        std::string text;
        // Whether the general reading gives a document. Where it is false, readSnapshotDocument
        // must end with none as well.
        bool isDocument;
    } cases[] = {
        {"a \\u escape", R"({"items":{"a":{"name":"\u0041"}}})", true},
        {"a repeated member inside a record", R"({"items":{"a":{"n":1,"n":2}}})", true},
        {"items that are not an object", R"({"format":"korvanta","items":[1,2]})", true},
        {"items given twice: the later replaces the first", R"({"items":{"a":{}},"items":{"b":{}}})", true},
        {"a record nested deeper than the quick reader goes",
         R"({"items":{"a":)" + std::string(80, '[') + std::string(80, ']') + "}}", true},
        {"a document that is not an object", "[1,2]", true},
        {"text after the document", kBackup + "x", false},
        {"a document cut short", kBackup.substr(0, kBackup.size() - 2), false},
        {"a trailing comma", R"({"items":{"a":{}},})", false},
        {"nesting too deep for any reading", R"({"items":{"a":)" + std::string(300, '[') + std::string(300, ']') + "}}",
         false},
    };
    // The cut case drops the last two of three closing braces, leaving items and the document
    // open. Nesting of 80 is only beyond the quick reading, while 300 is beyond both.
    for (const auto& c : cases) {
        EXPECT_EQ(readSnapshotDocumentQuickly(c.text), nullptr) << c.rule;
        const auto general = readSnapshotDocumentGenerally(c.text);
        EXPECT_EQ(general != nullptr, c.isDocument) << c.rule;
        EXPECT_EQ(described(readSnapshotDocument(c.text)), described(general)) << c.rule;
    }
}

// Damage a document at every position in the ways that matter to the grammar: whatever the quick
// reading accepts must be exactly what the general one reads.
TEST(SnapshotDocument, DamagedDocumentsNeverReadDifferently) {
    // The last byte is a UTF-8 continuation byte: invalid after ASCII, yet able to leave valid
    // text when it replaces another continuation byte.
    const std::string replacements = "{}[]\":,0-e\\ n\x80";
    std::size_t accepted = 0;
    // A decline proves nothing wrong and is skipped. Accepting text the general reading refuses
    // fails the comparison, because "no document" matches no reading. A failed ASSERT leaves only
    // this lambda, so later texts are still checked.
    const auto check = [&](const std::string& text) {
        const auto quick = readSnapshotDocumentQuickly(text);
        if (!quick)
            return;
        ++accepted;
        ASSERT_EQ(described(quick), described(readSnapshotDocumentGenerally(text))) << text;
    };
    test::forEachDamagedText(kBackup, replacements, check);
    // Most changes inside names, strings and numbers leave a valid document, which must stay on the
    // quick path: a reading that declined everything would pass the checks above.
    EXPECT_GT(accepted, kBackup.size());
}

} // namespace
} // namespace korvanta
