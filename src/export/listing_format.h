// The forms a listing can be written in, by --print and --save and by the
// viewer's save: the listing as text, text that zmakebas turns back into
// the program, or a web page; and a picture's form, a PNG image.
#pragma once

enum class ListingFormat { Text, Zmakebas, Html, Png };
