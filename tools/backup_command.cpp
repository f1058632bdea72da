/*
 * Converts backup files between their encrypted and plain forms and tests whether one could be
 * restored. backupCommand validates the arguments, loads the whole file into memory, obtains the
 * key and hands both to decrypt, encrypt or verify. Those three catch StateError themselves and
 * turn it into a message on err and an exit code, while results go to out.
 */
#include "backup_command.h"

#include "core/clock.h"
#include "core/record.h"
#include "core/state_error.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"
#include "domain/shop_store.h"
#include "tool_options.h"

#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

namespace korvanta::tool {
namespace {

// kUnopened also covers a document that encrypt rejects; kRefused comes from verify alone.
enum Exit : int { kDone = 0, kRefused = 1, kUnopened = 2, kUsageError = 64 };

constexpr char kUsageText[] = R"(usage:
  korvanta-tool backup decrypt FILE --key KEY   print the snapshot document inside an encrypted backup
  korvanta-tool backup encrypt FILE --key KEY   print the encrypted backup of a snapshot document
  korvanta-tool backup verify FILE [--key KEY]  open the backup, check it as a restore would, count records
KEY "-" reads the recovery key from the first line of the standard input.
)";

int usage(std::ostream& err) {
    err << kUsageText;
    return kUsageError;
}

// Inserting a stream buffer that yields no characters sets failbit, so an empty file is reported
// as unreadable too. On failure bytes keeps its old value.
bool readFile(const std::string& path, std::string& bytes, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    if (!file || !(content << file.rdbuf())) {
        err << "cannot read " << path << "\n";
        return false;
    }
    bytes = content.str();
    return true;
}

// Without the option the key is empty, which can happen for verify alone because the other
// commands require it. End of input after "-" gives an empty key as well.
std::string recoveryKey(const Options& options, std::istream& in) {
    const auto given = options.find("key");
    if (given == options.end())
        return {};
    if (given->second != "-")
        return given->second;
    std::string line;
    std::getline(in, line);
    return line;
}

int decrypt(const std::string& text, const std::string& key, std::ostream& out, std::ostream& err) {
    try {
        out << BackupCodec::decrypt(text, key);
        return kDone;
    } catch (const StateError& error) {
        err << error.what() << "\n";
        return kUnopened;
    }
}

int encrypt(const std::string& text, const std::string& key, std::ostream& out, std::ostream& err) {
    try {
        // The same test by which verify tells plain from encrypted input, made before encrypting
        // so that no other kind of file gets wrapped as a backup.
        if (!isPlainSnapshot(text)) {
            err << kBadBackupFile << "\n";
            return kUnopened;
        }
        out << BackupCodec::encrypt(text, key);
        return kDone;
    } catch (const StateError& error) {
        err << error.what() << "\n";
        return kUnopened;
    }
}

// Two separate try blocks keep the exit codes apart: a StateError while opening gives 2, one while
// reading the restore set gives 1. A plain snapshot skips decryption, so its key is ignored.
int verify(const std::string& backup, const std::string& key, std::ostream& out, std::ostream& err) {
    std::string document;
    try {
        document = isPlainSnapshot(backup) ? backup : BackupCodec::decrypt(backup, key);
    } catch (const StateError& error) {
        err << error.what() << "\n";
        return kUnopened;
    }
    try {
        const RestoreSet set = readRestoreSet(document, SystemClock::instance().now());
        std::map<std::string, std::size_t> kinds;
        set.items->forEach([&](const std::string&, const RecordPtr& record) { ++kinds[text(*record, "kind")]; });
        for (const auto& [kind, count] : kinds)
            out << kind << ": " << count << "\n";
        out << "records: " << set.items->size() << "\n"
            << "a restore would accept this backup\n";
        return kDone;
    } catch (const StateError& error) {
        err << error.what() << "\n";
        return kRefused;
    }
}

} // namespace

int backupCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Guards args[0], args[1] and the begin() + 2 below.
    if (args.size() < 2)
        return usage(err);
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    const bool keyRequired = command == "decrypt" || command == "encrypt";
    if (!keyRequired && command != "verify")
        return usage(err);
    const auto options = keyRequired ? parseOptions(rest, {"key"}) : parseOptions(rest, {}, {"key"});
    if (!options)
        return usage(err);
    std::string text;
    if (!readFile(args[1], text, err))
        return kUnopened;
    // Read after the file, so a bad path fails without waiting for a key on the standard input.
    const std::string key = recoveryKey(*options, in);
    if (command == "decrypt")
        return decrypt(text, key, out, err);
    if (command == "encrypt")
        return encrypt(text, key, out, err);
    return verify(text, key, out, err);
}

} // namespace korvanta::tool
