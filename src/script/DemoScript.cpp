/*
 * Supplies the RTF source of the demonstration script: one raw string constant, unless a test has
 * put another document in its place. The override is a single string shared by the whole process;
 * the setter writes it and demonstrationRtf() looks at it on each call, so a change takes effect
 * from the next request on. The constant carries the __END__ word itself, so withEndMarker()
 * returns its RTF unchanged. Edits must keep that word in one piece, keep the braces balanced and
 * stay within ASCII, with other characters written as RTF escapes.
 */
#include "script/DemoScript.h"

namespace script {

namespace {

// Colours: 1 white, 2 green, 3 navy, 4 red, 5 pale cyan, 6 olive, 7 teal, 8 turquoise, 9 light
// grey, 10 silver. Fonts: 0 Tahoma, 1 Times New Roman. Line breaks only ever follow \par, where
// a reader ignores them.
const char demonstration[] =
    R"RTF({\rtf1\ansi\ansicpg1252\deff0\deflang1033\deflangfe1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Tahoma;}{\f1\froman\fprq2\fcharset0 Times New Roman;}} {\colortbl ;\red255\green255\blue255;\red0\green128\blue0;\red0\green0\blue128;\red255\green0\blue0;\red192\green255\blue255;\red128\green128\blue0;\red0\green128\blue128;\red0\green192\blue192;\red224\green224\blue224;\red192\green192\blue192;} \viewkind4\uc1\pard\nowidctlpar\cf1\f0\fs96 \par
\par
\par
\par
Welcome to \cf2 Lectavo\cf1  \fs48 v2.0\fs96\par
\par
\cf3\f1\fs24\par
\cf4\f0\fs96\ul Keyboard shortcuts:\par
\cf3\ulnone\f1\fs24\par
\cf5\fs56      F5 = Stop / Start Scroll Up \par
     F6 = Stop / Start Scroll Down \par
\cf3\par
\cf6      F7 = Go to top of prompt \par
     F8 = Go to end of prompt \par
\cf3\par
\cf7      F9 = Speed Down x10 \par
     F10 = Speed Up x10 \par
     F11 = Speed Down \par
     F12 = Speed Up \par
\par
     \cf8 Up/Down Arrows = Speed Up/Down * Scroll Up/Down\cf7\par
\par
     \cf9 Ctrl + O = Open File \par
     Ctrl + S = Save File\par
\cf7\par
     Ctrl + H = Show / Hide Toolbar\par
\par
     Escape = Close Prompt Window \par
\par
\cf3\fs24\par
\cf4\f0\fs96\ul Mouse shortcuts:\par
\cf3\ulnone\f1\fs24\par
\cf5\fs56      Left Click = Stop / Start Scroll (Start when toolbar is hidden) \par
     Right Click = Show / Hide Toolbar \par
     Mouse Wheel = Speed Up/Down * Scroll Up/Down \par
\par
\cf4\f0\fs96\ul Demonstration:\par
\cf3\ulnone\f1\par
\fs24\par
\cf2\b\ul\fs96 Relax\cf10\b0\ulnone  and read the words as they pass the reader cue at an even pace. A prompter is there to carry the words for you, so that you can look straight into the \cf2\b\ul lens\cf10\b0\ulnone  and talk to your audience as if you were speaking to one friend across a table. Keep your head still and let your eyes do the work: the text comes to you, so there is no need to chase it. If you lose your place, simply \cf2\b\ul pause\cf10\b0\ulnone , find the cue again and carry on. Nobody watching will notice a short pause, but everybody notices a presenter who hurries to catch up with the script.\par
\par
\cf6\b\ul Speed\cf10\b0\ulnone  is set by the operator, not by the presenter. Before the show, read the whole script aloud once while the operator follows you, and agree on a comfortable pace. A good operator watches the \cf2\b\ul presenter\cf10\b0\ulnone  rather than the screen and keeps the line being read close to the cue, slowing down for difficult names and speeding up through familiar passages. Use the arrow keys or the mouse wheel to change the speed in small steps while the text is moving; the function keys make bigger jumps when the presenter suddenly changes pace.\par
\par
\cf2\b\ul Write\cf10\b0\ulnone  for the ear, not for the eye. Short sentences are easier to read aloud and easier to follow at home. Write numbers the way they are spoken, spell out names that are hard to pronounce, and break long ideas into separate paragraphs. Large letters help: at this size only a few words fit on each line, so the presenter reads in short, natural phrases. Leave empty lines where you want a \cf2\b\ul breath\cf10\b0\ulnone , and mark the words you want to stress in bold or in colour, as this demonstration does.\par
\par
\cf2\b\ul Rehearse\cf10\b0\ulnone  with the real equipment whenever you can. Check that the prompter sits so that the presenter's eyes stay close to the camera, that the letters can be read comfortably from where the presenter stands, and that the background colour suits the light in the room. Try starting, stopping and reversing the scroll, jumping to the top and to the end, and hiding the toolbar so that the text fills the screen. When everything feels natural, close the prompt, open your own script, and you are \cf2\b\ul ready\cf10\b0\ulnone  to go on air. Good luck with your show!\par
\par
\cf0\par
\cf4\ul\par
\ulnone\f0\par
\cf10\par
\cf0\f1\par
\cf4\ul\par
\par
\cf10\ulnone\f0\par
\f1\par
\cf0\par
\cf3\f1\fs144 __END__ \par })RTF";

// Gives a reference, not a copy, so that the setter assigns to the same string the getter reads.
// Empty means no override, which is also how it starts.
QString& replacement()
{
    // Built on the first call, so it is ready even for code that runs while other globals are
    // still being initialised.
    static QString rtf;
    return rtf;
}

} // namespace

// A null and an empty override both select the constant. fromLatin1 makes one character of each
// byte, which fits ASCII: an accented letter typed in as two UTF-8 bytes would come out as two
// characters. The result is a value, so a later override leaves strings already handed out alone.
QString demonstrationRtf() { return replacement().isEmpty() ? QString::fromLatin1(demonstration) : replacement(); }

// The override lasts until the next call or the end of the process, so a test has to pass an empty
// string when done, or later callers still get its document.
void setDemonstrationRtfForTesting(const QString& rtf) { replacement() = rtf; }

} // namespace script
