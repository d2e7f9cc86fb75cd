spin:
jmp spin
