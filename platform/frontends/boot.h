// Choosing and starting the front end from the command line.
#pragma once

namespace frontends {

// Takes the front-end words out of the arguments (--headless, --keys S,
// --script FILE, --snap-each, --snap-aspect, --no-graphics, --terminal, --window, --sixel,
// --no-sixel), starts the chosen front end and hands the remaining words to
// DOS as the command line. Ends the program with exit code 2 and a message
// when the words are wrong or no front end can start.
void Boot(int argc, char** argv);

}  // namespace frontends
