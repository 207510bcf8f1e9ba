// A link that takes the reader back to the page they came from.
document.write('<A HREF="javascript:history.back()">Back to the previous page</A>');
