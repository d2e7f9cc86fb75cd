push "g"
call gameapi, play
game g
method init
wait:
call mouse, getpos
pop $a
pop $b
jmp wait
end game
