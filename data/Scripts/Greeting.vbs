' Greets the reader by the time of day.
Dim nowHour
nowHour = Hour(Now)
If nowHour < 12 Then
    document.write "Good morning!"
ElseIf nowHour < 18 Then
    document.write "Good afternoon!"
Else
    document.write "Good evening!"
End If
