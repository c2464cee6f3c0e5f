#include "KindDescription.h"

KindDescription KindDescription::of(Diagnostic::Kind kind)
{
    using Kind = Diagnostic::Kind;
    switch (kind) {
    case Kind::CannotRead:
        return {tr("File cannot be read"),
                tr("The configuration cannot be read: it is missing, not a regular file, closed to the reader or larger "
                   "than the tools read. The module shows its error button."),
                tr("Make the path name a regular file that the host's user may read.")};
    case Kind::TooLarge:
        return {tr("File larger than the module reads"),
                tr("The file holds more than the 64 MiB the module reads: it logs a parse error and shows its error "
                   "button."),
                tr("Make the file smaller; a real bar holds a few kilobytes.")};
    case Kind::EmptyFile:
        return {tr("Empty file"),
                tr("The file is empty or holds only white space: the module logs a parse error and shows its error "
                   "button."),
                tr("Write one JSON object with a member for each button.")};
    case Kind::ParseError:
        return {tr("Not valid JSON"),
                tr("The file does not parse as JSON: the module logs the error and shows its error button."),
                tr("Mend the text where the finding stands; the note that follows it names the likely cause.")};
    case Kind::ParseHint:
        return {tr("Likely cause of a parse error"),
                tr("Where the likely cause of a parse error stands: a comment, a trailing comma, single quotes, an "
                   "unquoted key, a missing comma or colon, an unclosed string, a leading zero or a brace too many."),
                tr("Write the text at this place as JSON has it.")};
    case Kind::TopLevelArray:
        return {tr("Top level is an array"),
                tr("The top level is an array, of which the module reads no entries: it shows its error button."),
                tr("Make the top level one object whose members are the entries.")};
    case Kind::NulInKey:
        return {tr("Key with a raw NUL byte"),
                tr("A key is written with a raw NUL byte: Qt 5 compares keys only up to it, so which copy of a key "
                   "counts cannot be told."),
                tr("Write the character as \\u0000.")};
    case Kind::UnsureKeyOrder:
        return {tr("Keys Qt orders inconsistently"),
                tr("A key escapes a surrogate beside keys with characters from U+E000 up: Qt orders such keys by code "
                   "units and by code points at once, so which copy of a key counts cannot be told."),
                tr("Write the characters themselves instead of their escapes.")};
    case Kind::DuplicateKey:
        return {tr("Key or member given twice"),
                tr("A key or member is given more than once: the module keeps one copy and ignores the others."),
                tr("Remove the copy that is not meant.")};
    case Kind::NoEntries:
        return {tr("No entries"), tr("The object holds no button entries: the module shows its error button."),
                tr("Add an entry for each button.")};
    case Kind::AllHidden:
        return {tr("Every entry hidden"), tr("Every entry's \"used\" is 2: the bar is empty."),
                tr("Set \"used\" to 1 on the entries the bar shows.")};
    case Kind::SeparatorNotAString:
        return {tr("Separator is not a string"),
                tr("The \"separator\" member is not a string: no separator images are shown."),
                tr("Give the separator image's file name as a string.")};
    case Kind::SchemaEntry:
        return {tr("\"$schema\" becomes a button"),
                tr("The module makes a button of every top-level member but \"separator\", \"$schema\" too."),
                tr("Associate the schema with the file in the editor's settings instead.")};
    case Kind::EmptyKey:
        return {tr("Entry under the empty key"),
                tr("An entry's key is empty: it is the bar's first entry, and its button has no object name."),
                tr("Give the entry a key.")};
    case Kind::SeparatorMisspelt:
        return {tr("Separator misspelt"),
                tr("A top-level member that is \"separator\" but for letter case or a typo is a button entry, not the "
                   "separator image."),
                tr("Write the member's name as \"separator\".")};
    case Kind::EntryNotAnObject:
        return {tr("Entry is not an object"),
                tr("An entry that is not an object makes a button with no caption that does nothing."),
                tr("Make the entry an object with the members the module reads.")};
    case Kind::UnknownMember:
        return {tr("Member the module does not read"),
                tr("An entry holds a member the module does not read, often a misspelt one."),
                tr("Remove the member, or write the name of the member that is meant.")};
    case Kind::WrongType:
        return {tr("Member of the wrong type"),
                tr("A member of the wrong type reads as its default: an empty text or 0."),
                tr("Give the member the type the table of members names.")};
    case Kind::FractionalNumber:
        return {tr("Fractional number"), tr("A whole-number member holds a fraction: it reads as 0."),
                tr("Write a whole number.")};
    case Kind::OutOfRange:
        return {tr("Number out of range"), tr("A whole-number member lies outside the 32-bit range: it reads as 0."),
                tr("Write a number from -2147483648 to 2147483647.")};
    case Kind::HiddenEntry:
        return {tr("Hidden entry"), tr("An entry whose \"used\" is 2 makes no button."),
                tr("Set \"used\" to 1 to show the button.")};
    case Kind::EmptyButton:
        return {tr("Empty button"), tr("A shown entry with neither caption nor icon draws an empty button."),
                tr("Give the entry a caption (\"name\") or an icon.")};
    case Kind::NoCaption:
        return {tr("Button without caption"),
                tr("A shown entry with an icon and no caption: a screen reader reads its payload, icon name or key "
                   "instead."),
                tr("Give the entry a caption (\"name\").")};
    case Kind::LongCaption:
        return {tr("Caption too long to show"),
                tr("The bar shows the first characters of a long caption and an ellipsis; the signals carry it whole."),
                tr("Write a shorter caption.")};
    case Kind::NoSignal:
        return {tr("Button that emits nothing"),
                tr("An entry's \"opt\" is not 1, 2 or 3: pressing the button emits nothing."),
                tr("Set \"opt\" to 1 (open a display), 2 (go to a navigation node) or 3 (start a program).")};
    case Kind::NoPayload:
        return {tr("Action without payload"),
                tr("A shown entry's action needs a payload and \"data\" is empty: the host is not told which display, "
                   "node or program."),
                tr("Give the entry's \"data\".")};
    case Kind::PayloadRewritten:
        return {tr("Navigation payload rewritten"),
                tr("A navigation entry's every \"2\" in \"data\" reaches the host as \"0\"."),
                tr("Check that the text the host receives is the node meant.")};
    case Kind::NoIcon:
        return {tr("Button without icon"), tr("A shown entry names no icon."), tr("Give the entry an \"icon\".")};
    case Kind::NoImageFolder:
        return {tr("Image folder missing"),
                tr("The image folder does not exist: no icon or separator image is shown."),
                tr("Make the folder back_pixmap beside the configuration's folder, with the images in it.")};
    case Kind::AbsoluteImagePath:
        return {tr("Image named by an absolute path"),
                tr("The module takes an absolute image path as it stands, not from the image folder."),
                tr("Name the image by its file name in the image folder.")};
    case Kind::ImageOutsideFolder:
        return {tr("Image outside the image folder"), tr("An image name climbs out of the image folder with \"../\"."),
                tr("Put the image in the image folder and name it there.")};
    case Kind::ImageMissing:
        return {tr("Image missing"), tr("The image named does not exist in the image folder: the module shows none."),
                tr("Add the image to the folder, or name one that is there.")};
    case Kind::ImageUnreachable:
        return {tr("Image folder cannot be read"),
                tr("The image's folder cannot be read, so whether the image is there cannot be told: the module shows "
                   "no image for it."),
                tr("Let the host's user read and enter the image folder.")};
    case Kind::ImageNotAFile:
        return {tr("Image is not a regular file"),
                tr("The image named is a folder, a FIFO or a device: a FIFO would block whoever opens it, and the "
                   "module shows no image for it."),
                tr("Put a regular image file in its place.")};
    case Kind::ImageEmpty:
        return {tr("Empty image"), tr("The image file is empty: the module shows no image for it."),
                tr("Put the image's content in the file.")};
    case Kind::ImageTooLarge:
        return {tr("Image too large"),
                tr("The image's header gives more pixels than the module decodes: it shows no image for it and logs "
                   "a warning."),
                tr("Scale the image down.")};
    case Kind::NotAnImage:
        return {tr("Not an image"), tr("The file named cannot be read as an image in any format Qt reads."),
                tr("Save the image in a format Qt reads, such as PNG.")};
    case Kind::KeysOrderedAsText:
        return {tr("Keys ordered as text"),
                tr("The bar follows the keys' order as text, not as numbers: \"10\" comes before \"9\"."),
                tr("Give numeric keys the same number of digits (\"09\", \"10\") for the order as numbers.")};
    case Kind::FolderUnreadable:
        return {tr("Folder cannot be searched"),
                tr("A folder below a path given to check cannot be entered or read: the configurations in it are not "
                   "checked."),
                tr("Let the checker's user read and enter the folder, or leave it out of the paths given.")};
    case Kind::LinkLoop:
        return {tr("Link loop"),
                tr("A symbolic link leads to itself or to a folder above it: what it leads to is not checked."),
                tr("Make the link lead to a file or folder, or remove it.")};
    case Kind::NoConfiguration:
        return {tr("No configuration found"),
                tr("A folder given to check holds no configuration laid out as the module reads it: "
                   "data/model/ButtonGroupWidget.json, or model/*.json beside back_pixmap/."),
                tr("Give the folder of the sites, or the configuration files themselves.")};
    }
    return {};
}
