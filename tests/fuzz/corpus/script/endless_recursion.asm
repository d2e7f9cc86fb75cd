method m
cthis m
ret
cthis m
