/*
 * Maps a kind of finding to fixed English texts: a title, what the module does, and what to write
 * instead. It is one switch that builds its strings on each call and keeps no state, so calls may
 * come in any order. The texts are about the kind in general; the place and the names in one file
 * belong to the diagnostic itself. They also state limits and values that other code applies, so a
 * change of behaviour there needs a change of words here.
 */
#include "KindDescription.h"

KindDescription KindDescription::of(Diagnostic::Kind kind)
{
    using Kind = Diagnostic::Kind;
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind that has no texts yet.
    switch (kind) {
    // Two size limits are in play: this kind covers files beyond what the tools read, TooLarge
    // those beyond what the module reads.
    case Kind::CannotRead:
        return {QStringLiteral("File cannot be read"),
                QStringLiteral("The configuration cannot be read: it is missing, not a regular file, closed to the reader or larger "
                   "than the tools read. The module shows its error button."),
                QStringLiteral("Make the path name a regular file that the host's user may read.")};
    // 64 MiB is 64 * 1024 * 1024 = 67,108,864 bytes.
    case Kind::TooLarge:
        return {QStringLiteral("File larger than the module reads"),
                QStringLiteral("The file holds more than the 64 MiB the module reads: it logs a parse error and shows its error "
                   "button."),
                QStringLiteral("Make the file smaller; a real bar holds a few kilobytes.")};
    // White space alone counts as empty because JSON needs a value: a file with just a newline
    // fails to parse as one of 0 bytes does.
    case Kind::EmptyFile:
        return {QStringLiteral("Empty file"),
                QStringLiteral("The file is empty or holds only white space: the module logs a parse error and shows its error "
                   "button."),
                QStringLiteral("Write one JSON object with a member for each button.")};
    case Kind::ParseError:
        return {QStringLiteral("Not valid JSON"),
                QStringLiteral("The file does not parse as JSON: the module logs the error and shows its error button."),
                QStringLiteral("Mend the text where the finding stands; the note that follows it names the likely cause.")};
    // The causes listed are those the walk in ParseHint.cpp looks for, so a cause added there
    // belongs here too. The place can lie before the parser's own: in {"a": 1,} the hint stands at
    // the comma, offset 7, not at the brace, offset 8. For 007 the hint proposes 7.
    case Kind::ParseHint:
        return {QStringLiteral("Likely cause of a parse error"),
                QStringLiteral("Where the likely cause of a parse error stands: a comment, a trailing comma, single quotes, an "
                   "unquoted key, a missing comma or colon, an unclosed string, a leading zero or a brace too many."),
                QStringLiteral("Write the text at this place as JSON has it.")};
    // An array such as [{"name": "A"}] is valid JSON, so this is a kind apart from ParseError
    // although the bar ends up with the same error button.
    case Kind::TopLevelArray:
        return {QStringLiteral("Top level is an array"),
                QStringLiteral("The top level is an array, of which the module reads no entries: it shows its error button."),
                QStringLiteral("Make the top level one object whose members are the entries.")};
    // Two keys that are alike up to the NUL and differ after it compare as equal. In the help the
    // backslash is doubled so that the reader sees the six characters of the JSON escape instead
    // of a C++ escape.
    case Kind::NulInKey:
        return {QStringLiteral("Key with a raw NUL byte"),
                QStringLiteral("A key is written with a raw NUL byte: Qt 5 compares keys only up to it, so which copy of a key "
                   "counts cannot be told."),
                QStringLiteral("Write the character as \\u0000.")};
    // The two orders disagree because characters above U+FFFF are stored as surrogates, which lie
    // below U+E000. U+1F600 is D83D DE00: by code units it comes before U+E000, by code points
    // after it.
    case Kind::UnsureKeyOrder:
        return {QStringLiteral("Keys Qt orders inconsistently"),
                QStringLiteral("A key escapes a surrogate beside keys with characters from U+E000 up: Qt orders such keys by code "
                   "units and by code points at once, so which copy of a key counts cannot be told."),
                QStringLiteral("Write the characters themselves instead of their escapes.")};
    case Kind::DuplicateKey:
        return {QStringLiteral("Key or member given twice"),
                QStringLiteral("A key or member is given more than once: the module keeps one copy and ignores the others."),
                QStringLiteral("Remove the copy that is not meant.")};
    // An object with nothing but "separator" fits here as well as {}, since that member is not an
    // entry.
    case Kind::NoEntries:
        return {QStringLiteral("No entries"), QStringLiteral("The object holds no button entries: the module shows its error button."),
                QStringLiteral("Add an entry for each button.")};
    // Unlike NoEntries, the entries exist and are hidden by choice, so the bar is empty and no
    // error button is named. The 2 is the value JsonReport.cpp compares as
    // ButtonInfoSchema::hiddenUsed; the two must agree.
    case Kind::AllHidden:
        return {QStringLiteral("Every entry hidden"), QStringLiteral("Every entry's \"used\" is 2: the bar is empty."),
                QStringLiteral("Set \"used\" to 1 on the entries the bar shows.")};
    case Kind::SeparatorNotAString:
        return {QStringLiteral("Separator is not a string"),
                QStringLiteral("The \"separator\" member is not a string: no separator images are shown."),
                QStringLiteral("Give the separator image's file name as a string.")};
    case Kind::SchemaEntry:
        return {QStringLiteral("\"$schema\" becomes a button"),
                QStringLiteral("The module makes a button of every top-level member but \"separator\", \"$schema\" too."),
                QStringLiteral("Associate the schema with the file in the editor's settings instead.")};
    // The empty text sorts before every other text, which is why such an entry comes first in a
    // bar that follows the order of its keys.
    case Kind::EmptyKey:
        return {QStringLiteral("Entry under the empty key"),
                QStringLiteral("An entry's key is empty: it is the bar's first entry, and its button has no object name."),
                QStringLiteral("Give the entry a key.")};
    // The name has to match exactly: "Separator" with a capital S is taken as an entry and gives a
    // button.
    case Kind::SeparatorMisspelt:
        return {QStringLiteral("Separator misspelt"),
                QStringLiteral("A top-level member that is \"separator\" but for letter case or a typo is a button entry, not the "
                   "separator image."),
                QStringLiteral("Write the member's name as \"separator\".")};
    case Kind::EntryNotAnObject:
        return {QStringLiteral("Entry is not an object"),
                QStringLiteral("An entry that is not an object makes a button with no caption that does nothing."),
                QStringLiteral("Make the entry an object with the members the module reads.")};
    case Kind::UnknownMember:
        return {QStringLiteral("Member the module does not read"),
                QStringLiteral("An entry holds a member the module does not read, often a misspelt one."),
                QStringLiteral("Remove the member, or write the name of the member that is meant.")};
    // The default can change what an entry does: "used" given as the text "2" reads as 0, so the
    // entry is not hidden as the number 2 would hide it.
    case Kind::WrongType:
        return {QStringLiteral("Member of the wrong type"),
                QStringLiteral("A member of the wrong type reads as its default: an empty text or 0."),
                QStringLiteral("Give the member the type the table of members names.")};
    // The value is not rounded: 2.5 reads as 0, not as 2 or 3.
    case Kind::FractionalNumber:
        return {QStringLiteral("Fractional number"), QStringLiteral("A whole-number member holds a fraction: it reads as 0."),
                QStringLiteral("Write a whole number.")};
    // The value is neither clamped nor wrapped: 2147483648, one above the top of the range, reads
    // as 0.
    case Kind::OutOfRange:
        return {QStringLiteral("Number out of range"), QStringLiteral("A whole-number member lies outside the 32-bit range: it reads as 0."),
                QStringLiteral("Write a number from -2147483648 to 2147483647.")};
    case Kind::HiddenEntry:
        return {QStringLiteral("Hidden entry"), QStringLiteral("An entry whose \"used\" is 2 makes no button."),
                QStringLiteral("Set \"used\" to 1 to show the button.")};
    // This kind is for entries that lack both caption and icon; NoCaption is for those that have
    // an icon and lack just the caption.
    case Kind::EmptyButton:
        return {QStringLiteral("Empty button"), QStringLiteral("A shown entry with neither caption nor icon draws an empty button."),
                QStringLiteral("Give the entry a caption (\"name\") or an icon.")};
    case Kind::NoCaption:
        return {QStringLiteral("Button without caption"),
                QStringLiteral("A shown entry with an icon and no caption: a screen reader reads its payload, icon name or key "
                   "instead."),
                QStringLiteral("Give the entry a caption (\"name\").")};
    case Kind::LongCaption:
        return {QStringLiteral("Caption too long to show"),
                QStringLiteral("The bar shows the first characters of a long caption and an ellipsis; the signals carry it whole."),
                QStringLiteral("Write a shorter caption.")};
    // An "opt" that reads as 0, for instance because it is of the wrong type, falls under this
    // kind too.
    case Kind::NoSignal:
        return {QStringLiteral("Button that emits nothing"),
                QStringLiteral("An entry's \"opt\" is not 1, 2 or 3: pressing the button emits nothing."),
                QStringLiteral("Set \"opt\" to 1 (open a display), 2 (go to a navigation node) or 3 (start a program).")};
    case Kind::NoPayload:
        return {QStringLiteral("Action without payload"),
                QStringLiteral("A shown entry's action needs a payload and \"data\" is empty: the host is not told which display, "
                   "node or program."),
                QStringLiteral("Give the entry's \"data\".")};
    // With "opt" 2, a "data" of "1203" reaches the host as "1003". The JSON report marks such a
    // button by its "rewritten" member.
    case Kind::PayloadRewritten:
        return {QStringLiteral("Navigation payload rewritten"),
                QStringLiteral("A navigation entry's every \"2\" in \"data\" reaches the host as \"0\"."),
                QStringLiteral("Check that the text the host receives is the node meant.")};
    case Kind::NoIcon:
        return {QStringLiteral("Button without icon"), QStringLiteral("A shown entry names no icon."), QStringLiteral("Give the entry an \"icon\".")};
    // This is about the whole folder, where ImageMissing is about one name in it. For
    // data/model/ButtonGroupWidget.json the folder meant is data/back_pixmap.
    case Kind::NoImageFolder:
        return {QStringLiteral("Image folder missing"),
                QStringLiteral("The image folder does not exist: no icon or separator image is shown."),
                QStringLiteral("Make the folder back_pixmap beside the configuration's folder, with the images in it.")};
    case Kind::AbsoluteImagePath:
        return {QStringLiteral("Image named by an absolute path"),
                QStringLiteral("The module takes an absolute image path as it stands, not from the image folder."),
                QStringLiteral("Name the image by its file name in the image folder.")};
    // A name such as "../home.png" leads to a file beside back_pixmap, not in it.
    case Kind::ImageOutsideFolder:
        return {QStringLiteral("Image outside the image folder"), QStringLiteral("An image name climbs out of the image folder with \"../\"."),
                QStringLiteral("Put the image in the image folder and name it there.")};
    case Kind::ImageMissing:
        return {QStringLiteral("Image missing"), QStringLiteral("The image named does not exist in the image folder: the module shows none."),
                QStringLiteral("Add the image to the folder, or name one that is there.")};
    // Kept apart from ImageMissing because a failed look into a closed folder does not prove that
    // the file is absent; the remedy is a permission, not a new image.
    case Kind::ImageUnreachable:
        return {QStringLiteral("Image folder cannot be read"),
                QStringLiteral("The image's folder cannot be read, so whether the image is there cannot be told: the module shows "
                   "no image for it."),
                QStringLiteral("Let the host's user read and enter the image folder.")};
    // Opening a FIFO to read normally waits until something opens it to write, so the type of the
    // file has to be known before it is opened.
    case Kind::ImageNotAFile:
        return {QStringLiteral("Image is not a regular file"),
                QStringLiteral("The image named is a folder, a FIFO or a device: a FIFO would block whoever opens it, and the "
                   "module shows no image for it."),
                QStringLiteral("Put a regular image file in its place.")};
    case Kind::ImageEmpty:
        return {QStringLiteral("Empty image"), QStringLiteral("The image file is empty: the module shows no image for it."),
                QStringLiteral("Put the image's content in the file.")};
    // The size comes from the header because a small file can announce a huge picture: 20,000 by
    // 20,000 is 400 million pixels, about 1.6 GB at 4 bytes each.
    case Kind::ImageTooLarge:
        return {QStringLiteral("Image too large"),
                QStringLiteral("The image's header gives more pixels than the module decodes: it shows no image for it and logs "
                   "a warning."),
                QStringLiteral("Scale the image down.")};
    case Kind::NotAnImage:
        return {QStringLiteral("Not an image"), QStringLiteral("The file named cannot be read as an image in any format Qt reads."),
                QStringLiteral("Save the image in a format Qt reads, such as PNG.")};
    // Text is compared character by character: "10" comes before "9" because "1" is less than "9".
    // With equal lengths both orders agree, as "09" comes before "10".
    case Kind::KeysOrderedAsText:
        return {QStringLiteral("Keys ordered as text"),
                QStringLiteral("The bar follows the keys' order as text, not as numbers: \"10\" comes before \"9\"."),
                QStringLiteral("Give numeric keys the same number of digits (\"09\", \"10\") for the order as numbers.")};
    // A #id points into the same document and a data: URI carries its content with it, so neither
    // makes the reader open another file. An SVG too large to look through shares this kind,
    // because it cannot be shown to be free of such references.
    case Kind::ImageRefersToFiles:
        return {QStringLiteral("SVG refers to other files"),
                QStringLiteral("The SVG image names other files (a link or url() that is not a #id or a data: URI, a style sheet "
                   "import, an external entity), or is too large to look through: Qt's SVG reader would read them with none of "
                   "the module's guards, so it shows no image for it."),
                QStringLiteral("Put what the SVG shows into it, as data: URIs, or save it as PNG.")};
    // Hidden entries do not count towards the limit. With 10,050 entries shown, the last 50 get no
    // button.
    case Kind::TooManyButtons:
        return {QStringLiteral("More buttons than a bar takes"),
                QStringLiteral("More than 10,000 entries are shown: the module shows the first 10,000 buttons and logs an ERROR "
                   "record for the rest."),
                QStringLiteral("Split the entries over several bars, or hide those the bar does not need (\"used\": 2).")};
    // In Qt an ampersand marks the letter after it, so "&Open" and "&Order" both claim Alt+O. Qt
    // treats the shortcut as ambiguous and moves the focus instead of clicking.
    case Kind::SharedAltLetter:
        return {QStringLiteral("Captions share an Alt letter"),
                QStringLiteral("Two or more shown captions mark the same Alt letter: Alt with it only moves the focus between their "
                   "buttons and presses none."),
                QStringLiteral("Give each caption an Alt letter of its own, or none.")};
    // This kind and the two after it come from the search for configurations, not from the content
    // of one. isSearchKind() in JUnitReport.cpp names the same three.
    case Kind::FolderUnreadable:
        return {QStringLiteral("Folder cannot be searched"),
                QStringLiteral("A folder below a path given to check cannot be entered or read: the configurations in it are not "
                   "checked."),
                QStringLiteral("Let the checker's user read and enter the folder, or leave it out of the paths given.")};
    // Following a link to a folder above it would bring the search back to the same link without
    // end.
    case Kind::LinkLoop:
        return {QStringLiteral("Link loop"),
                QStringLiteral("A symbolic link leads to itself or to a folder above it: what it leads to is not checked."),
                QStringLiteral("Make the link lead to a file or folder, or remove it.")};
    // Of the two layouts, the first goes by the file's fixed name; the second takes any .json name
    // in model/, but needs back_pixmap/ beside that folder.
    case Kind::NoConfiguration:
        return {QStringLiteral("No configuration found"),
                QStringLiteral("A folder given to check holds no configuration laid out as the module reads it: "
                   "data/model/ButtonGroupWidget.json, or model/*.json beside back_pixmap/."),
                QStringLiteral("Give the folder of the sites, or the configuration files themselves.")};
    }
    // Reached for a value that matches no case: the result is three empty texts, not an error.
    return {};
}
