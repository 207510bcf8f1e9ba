// Writes the date the page was last changed where the script stands.
document.write("This page was last changed on " + document.lastModified + ".");
